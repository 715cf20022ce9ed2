// TreasureChest: the daily bonus chest, drawn from boxes: a body, a lid hinged
// at its back edge and the gold inside. ToggleOpen swings the lid open (or shut)
// over openSeconds; isOpen tells where it is heading.
//
// With createBoxCollider set, opening gives the object a box collider around the
// opened chest (lid included); the lobby switches the option off when it reopens
// a chest that was collected earlier, so that only a closed chest is clickable.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"

class TreasureChest : public engine::Component {
 public:
  bool createBoxCollider = true;
  float openSeconds = 0.6f;
  float openAngleDegrees = 110.0f;
  engine::Handle<engine::GameObject> lid;  // its transform turns about the hinge

  // Builds the body, the lid and the gold under object (about 1 x 0.8 x 0.7 units).
  static TreasureChest* Build(engine::GameObject& object, const engine::Color& wood);

  void ToggleOpen();
  bool isOpen() const { return open_; }
  // 0 shut to 1 fully open.
  float openness() const { return openness_; }

  void Update() override;

 private:
  void FitOpenCollider();
  bool open_ = false;
  float openness_ = 0.0f;
};

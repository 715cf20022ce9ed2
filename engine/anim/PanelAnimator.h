// Panel animator: slides an interface panel (and, if asked, each of its children)
// between its shown place and an off-screen place.
//
// A widget (an object with a RectTransform) slides by its anchored position, so
// its shown place stays right when the screen size changes; any other object by
// its local position. The shown place is the one the panel has when it is first
// animated. Moving in activates the panel; moving out leaves it active but
// off-screen. A move started while another runs replaces it from the current place.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;

class PanelAnimator : public Component {
 public:
  // Off-screen place relative to the shown place, in the parent's units (canvas units for widgets).
  Vector3 outOffset{0.0f, -2000.0f, 0.0f};
  float durationSeconds = 0.35f;
  // Children start this much later than their parent, one after the other.
  float childDelaySeconds = 0.05f;

  // Moves a panel in or out, adding the animator to it (and to its children) on first use.
  static void MoveIn(GameObject& panel, bool withChildren);
  static void MoveOut(GameObject& panel, bool withChildren);

  void MoveIn(float delaySeconds = 0.0f);
  void MoveOut(float delaySeconds = 0.0f);
  bool isIn() const { return isIn_; }
  bool isMoving() const { return isMoving_; }
  // The shown place: anchored position (x, y) and local z of a widget, else the local position.
  const Vector3& shownPosition() const { return shownPosition_; }

  // A panel deactivated mid-slide lands at once: its routine ends with the deactivation.
  void OnDisable() override;

 private:
  void CaptureShownPosition();
  // The anchored position (and local z) of a widget, else the local position.
  Vector3 place() const;
  void SetPlace(const Vector3& place);
  Routine Slide(Vector3 to, float delaySeconds);
  static void ForPanel(GameObject& panel, bool withChildren, bool in);

  Vector3 shownPosition_{0.0f};
  bool captured_ = false;
  bool isIn_ = true;
  bool isMoving_ = false;
};

}  // namespace engine

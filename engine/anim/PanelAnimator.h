// Panel animator: slides an interface panel (and, if asked, each of its children)
// between its shown place and an off-screen place.
//
// The shown place is the panel's local position when it is first animated. Moving
// in activates the panel; moving out leaves it active but off-screen. A move
// started while another runs replaces it from the current position.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;

class PanelAnimator : public Component {
 public:
  // Off-screen place relative to the shown place, in the parent's units.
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
  const Vector3& shownPosition() const { return shownPosition_; }

  // A panel deactivated mid-slide lands at once: its routine ends with the deactivation.
  void OnDisable() override;

 private:
  void CaptureShownPosition();
  Routine Slide(Vector3 to, float delaySeconds);
  static void ForPanel(GameObject& panel, bool withChildren, bool in);

  Vector3 shownPosition_{0.0f};
  bool captured_ = false;
  bool isIn_ = true;
  bool isMoving_ = false;
};

}  // namespace engine

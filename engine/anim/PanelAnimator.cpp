// Panel slides as routines on the panel's own animator component.
#include "engine/anim/PanelAnimator.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Slides panels between their shown place and an offset from it. The static calls go through
// ForPanel, which finds or adds an animator on the panel and, if asked, on its children, and
// starts them with growing delays. MoveIn and MoveOut record the shown place once, store the goal
// in isIn_ and start Slide under a shared name. OnDisable reads isIn_ and isMoving_ to land a
// slide that was cut short. Activation comes first, because an inactive panel runs no routines.
void PanelAnimator::ForPanel(GameObject& panel, bool withChildren, bool in) {
  if (in) panel.SetActive(true);
  auto* animator = panel.GetComponent<PanelAnimator>();
  if (animator == nullptr) animator = panel.AddComponent<PanelAnimator>();
  in ? animator->MoveIn() : animator->MoveOut();
  if (!withChildren) return;
  float delay = animator->childDelaySeconds;
  for (Transform* child : panel.transform().children()) {
    GameObject& childObject = child->gameObject();
    auto* childAnimator = childObject.GetComponent<PanelAnimator>();
    if (childAnimator == nullptr) childAnimator = childObject.AddComponent<PanelAnimator>();
    in ? childAnimator->MoveIn(delay) : childAnimator->MoveOut(delay);
    // With the default step the children start after 0.05 s, 0.10 s and so on. The step is the
    // panel's own, not the child's.
    delay += animator->childDelaySeconds;
  }
}

void PanelAnimator::MoveIn(GameObject& panel, bool withChildren) { ForPanel(panel, withChildren, true); }
void PanelAnimator::MoveOut(GameObject& panel, bool withChildren) { ForPanel(panel, withChildren, false); }

Vector3 PanelAnimator::place() const {
  const Vector3 local = transform().localPosition();
  if (auto* rect = gameObject().GetComponent<RectTransform>()) {
    const Vector2 anchored = rect->anchoredPosition();
    return {anchored.x, anchored.y, local.z};
  }
  return local;
}

void PanelAnimator::SetPlace(const Vector3& where) {
  auto* rect = gameObject().GetComponent<RectTransform>();
  if (rect == nullptr) {
    transform().SetLocalPosition(where);
    return;
  }
  rect->SetAnchoredPosition({where.x, where.y});
  // Read after the anchored position is set, so that writing z back doesn't restore the old x and
  // y.
  Vector3 local = transform().localPosition();
  local.z = where.z;
  transform().SetLocalPosition(local);
}

void PanelAnimator::CaptureShownPosition() {
  // A second capture during a slide would take a halfway place for the shown one.
  if (captured_) return;
  captured_ = true;
  shownPosition_ = place();
}

void PanelAnimator::MoveIn(float delaySeconds) {
  CaptureShownPosition();
  // Only a panel resting outside is put at the out place. One in motion goes on from where it is.
  if (!isIn_ && !isMoving_) SetPlace(shownPosition_ + outOffset);
  isIn_ = true;
  StartRoutine("slide", Slide(shownPosition_, delaySeconds));
}

void PanelAnimator::MoveOut(float delaySeconds) {
  CaptureShownPosition();
  if (!isIn_ && !isMoving_) return;  // already out
  isIn_ = false;
  if (!gameObject().activeInHierarchy()) {
    // An inactive panel runs no routines; just put it in its out place.
    SetPlace(shownPosition_ + outOffset);
    return;
  }
  StartRoutine("slide", Slide(shownPosition_ + outOffset, delaySeconds));
}

void PanelAnimator::OnDisable() {
  if (!isMoving_) return;
  isMoving_ = false;
  SetPlace(isIn_ ? shownPosition_ : shownPosition_ + outOffset);
}

Routine PanelAnimator::Slide(Vector3 to, float delaySeconds) {
  // Set before the delay, so a panel that is still waiting counts as moving.
  isMoving_ = true;
  if (delaySeconds > 0.0f) co_await Seconds(delaySeconds);
  const Vector3 from = place();
  const double start = time().timeAsDouble();
  while (true) {
    const float t = durationSeconds > 0.0f
                        ? math::Clamp01(static_cast<float>((time().timeAsDouble() - start) / durationSeconds))
                        : 1.0f;
    // Halfway through the time, the panel has covered 0.75 of the distance.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);  // ease out: fast start, soft landing
    SetPlace(from + (to - from) * eased);
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
  isMoving_ = false;
}

}  // namespace engine

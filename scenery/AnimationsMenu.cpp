// Idle character out of step.
#include "scenery/AnimationsMenu.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void AnimationsMenu::Start() {
  // Start, not Awake: the animator has its controller once the object is built.
  auto* animator = gameObject().GetComponent<engine::Animator>();
  if (animator == nullptr) return;
  engine::Random& random = engine::Random::Global();
  if (animator->controller()) animator->Play(animator->currentStateHash(0), 0, random.Value());
  animator->speed = random.Range(kMinSpeed, kMaxSpeed);
}

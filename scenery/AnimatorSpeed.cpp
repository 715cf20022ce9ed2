// Random animator speed.
#include "scenery/AnimatorSpeed.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void AnimatorSpeed::Start() {
  if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
    animator->speed = engine::Random::Global().Range(kMinSpeed, kMaxSpeed);
  }
}

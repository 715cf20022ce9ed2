// Fire clip on enable.
#include "scenery/PlayAnimation.h"

#include "engine/anim/Animation.h"

void PlayAnimation::OnEnable() {
  if (!weaponAnimationComponent || !fire) return;
  weaponAnimationComponent->Rewind(fire);
  weaponAnimationComponent->Play(fire);
}

// Template wiring of the third-person body animation.
#include "player/SoldierAnimationSetup.h"

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "player/SoldierAnimationController.h"

// Equips a soldier body for animation and hands it the camera and the weapon query. Both spine
// bones are looked up before anything is added, so a body without the rig gets an error and a null
// result, with no components left on it. The camera is kept as a pointer and must outlive the
// animation.
SoldierAnimation* AddSoldierAnimation(engine::GameObject& body, engine::Transform& playerCamera,
                                      std::function<SoldierAnimation::HeldWeapon()> heldWeapon) {
  using Bone = engine::HumanoidRig::Bone;
  engine::Transform* spine1 = body.transform().Find(engine::HumanoidRig::Path(Bone::Spine1));
  engine::Transform* spine2 = body.transform().Find(engine::HumanoidRig::Path(Bone::Spine2));
  if (spine1 == nullptr || spine2 == nullptr) {
    engine::Log::Error("The soldier body '" + body.name + "' has no humanoid rig: it is not animated");
    return nullptr;
  }
  body.AddComponent<engine::Animator>()->SetController(SoldierAnimationController());
  auto* animation = body.AddComponent<SoldierAnimation>();
  animation->spine1 = spine1;
  animation->spine2 = spine2;
  animation->playerCamera = &playerCamera;
  animation->heldWeapon = std::move(heldWeapon);
  return animation;
}

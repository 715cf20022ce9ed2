// Adds the third-person body animation to a soldier template's body, which carries
// the humanoid rig (engine::HumanoidRig::Build): the animator with the soldier's
// controller and SoldierAnimation on the spine bones.
#pragma once

#include <functional>

#include "player/SoldierAnimation.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// playerCamera is where the soldier looks (the weapon inventory's camera); heldWeapon
// tells the body what the soldier holds.
SoldierAnimation* AddSoldierAnimation(engine::GameObject& body, engine::Transform& playerCamera,
                                      std::function<SoldierAnimation::HeldWeapon()> heldWeapon);

// The soldier body's animator controller: the lower body (stand, run, crouch, jump,
// death) on the base layer and the weapon held, fired and reloaded on an upper-body
// layer, driven by the parameters SoldierAnimation sets. One shared instance.
#pragma once

#include "engine/anim/AnimatorController.h"

engine::AnimatorControllerPtr SoldierAnimationController();

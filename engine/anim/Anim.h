// The animation layer as the game uses it: animator controllers with hashed
// parameters, the legacy clip player, endless rotation tweens, the panel animator,
// and the procedural humanoid and weapon poses.
//
//   static const int idleRifle = Animator::StringToHash("IdleRifle");
//   animator->SetBool(idleRifle, true);
//   RotationTween::RotateForever(chest, {0, 360, 0}, 10.0f, Ease::Linear);
//   PanelAnimator::MoveIn(options, true);
#pragma once

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Ease.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/PanelAnimator.h"
#include "engine/anim/RotationTween.h"
#include "engine/anim/WeaponClips.h"

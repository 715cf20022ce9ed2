// Networked soldier: what its weapons' events make of it. The owner's shots are
// sent (single shots; an automatic streams its trigger), kick the view and the
// look, and open the match's crosshair; its reloads and rockets go to the other
// clients. On the other clients the body plays the fire and reload moves, and
// the rotary barrels follow the body's firing pose.
#include "engine/core/GameObject.h"
#include "player/FPSController.h"
#include "player/FPSMouseLook.h"
#include "player/PlayerNetwork.h"
#include "player/SoldierAnimation.h"
#include "rules/MatchView.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/RotateIFVisible.h"

void PlayerNetwork::WireWeapons(PlayerWeapons& weapons) {
  weaponEvents_.clear();
  engine::Handle<FPSController> movement = fpsController;
  weapons.stride = [movement]() -> PlayerWeapons::Stride {
    const FPSController* controller = movement.Get();
    if (controller == nullptr) return {};
    return {controller->isMoving, controller->isGrounded, controller->speed};
  };
  engine::Handle<SoldierAnimation> body = soldierAnimation;
  for (const WeaponSetPtr& record : weapons.totalWeapons) {
    if (FPSWeapon* own = record->firstPersonWeapon.Get()) {
      weaponEvents_.push_back(own->fired.Subscribe([this](const FPSWeapon::Shot& shot) { OnOwnShot(shot); }));
      weaponEvents_.push_back(own->reloadStarted.Subscribe([this](const FPSWeapon&) { DoReload(); }));
      weaponEvents_.push_back(
          own->rocketLaunched.Subscribe([this](const engine::Transform& from) { DoRocketLunch(from); }));
    }
    if (FPSWeapon* shown = record->thirdPersonWeapon.Get()) {
      weaponEvents_.push_back(shown->fired.Subscribe([body](const FPSWeapon::Shot&) {
        if (body) body->PlayFireAnimation();
      }));
      weaponEvents_.push_back(shown->reloadStarted.Subscribe([body](const FPSWeapon& weapon) {
        if (body && weapon.wSettings) body->PlayReloadAnimation(weapon.wSettings->reloadTime);
      }));
      for (RotateIFVisible* barrel : shown->gameObject().GetComponentsInChildren<RotateIFVisible>(true)) {
        barrel->bodyFiring = [body] { return body && body->isFiring; };
      }
    }
  }
}

// Crouching or walking slowly halves the view kick.
void PlayerNetwork::OnOwnShot(const FPSWeapon::Shot& shot) {
  if (shot.sentPerShot) FireSingleRemote();
  if (MatchView* match = MatchView::Of(engine())) match->OpenCrosshair(shot.crosshairGap);
  if (playerWeapons && playerWeapons->playerCamera) {
    if (auto* look = playerWeapons->playerCamera->GetComponent<FPSMouseLook>()) look->Recoil();
  }
  FPSController* controller = fpsController.Get();
  if (controller == nullptr) return;
  float kick = shot.viewKick;
  if (controller->isCrouching || controller->isSprintingSlowly) kick *= 0.5f;
  controller->firstPersonViewRotation = {-kick, kick, 0.0f};
}

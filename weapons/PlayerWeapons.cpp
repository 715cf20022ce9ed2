// Weapon inventory: setup, the catalogue, slot requests and equipping.
#include "weapons/PlayerWeapons.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "net/client/NetClient.h"
#include "net/client/NetRoom.h"
#include "rules/GameSettings.h"
#include "rules/MatchKeys.h"
#include "rules/MatchView.h"
#include "weapons/FPSWeapon.h"

void PlayerWeapons::QuickSetup(bool isLocal) {
  const net::NetClient* client = net::NetClient::Of(engine());
  if (const net::NetRoom* room = client != nullptr ? client->currentRoom() : nullptr) {
    const net::PropertyTable& props = room->customProperties();
    isRpgOnly = props.GetBool(keys::kRpgOnly).value_or(false);
    isSniperOnly = props.GetBool(keys::kSniperOnly).value_or(false);
    isArms = props.GetBool(keys::kIsArms).value_or(false);
    if (props.Has(keys::kPistolOnly)) isPistolOnly = props.GetBool(keys::kPistolOnly).value_or(false);
  }
  if (firstPersonAudioSource) firstPersonWeapons = &firstPersonAudioSource->gameObject();
  totalWeapons.clear();
  PrepareWepaons(primaryWeapons);
  PrepareWepaons(secondaryWeapons);
  PrepareWepaons(specialWeapons);
  if (!isLocal) return;
  if (firstPersonWeapons) defaultSwayPosition = firstPersonWeapons->transform().localPosition();
  mainPlayerCamera = playerCamera ? playerCamera->GetComponent<engine::Camera>() : nullptr;
  if (mainPlayerCamera) mainPlayerCamera->fieldOfView = GameSettings::defaultFOV;
}

void PlayerWeapons::PrepareWepaons(std::vector<WeaponSetPtr>& list) {
  for (const WeaponSetPtr& record : list) {
    if (FPSWeapon* fp = record->firstPersonWeapon.Get()) {
      fp->playerWeapons = this;
      fp->wSettings = record;
      fp->audioSource = firstPersonAudioSource;
      fp->isThirdPerson = false;
      fp->gameObject().SetActive(false);
    }
    if (FPSWeapon* tp = record->thirdPersonWeapon.Get()) {
      tp->playerWeapons = this;
      tp->wSettings = record;
      tp->audioSource = thirdPersonAudioSource;
      tp->isThirdPerson = true;
      tp->gameObject().SetActive(false);
    }
    totalWeapons.push_back(record);
  }
}

void PlayerWeapons::GetWeaponToSelect(int type) {
  if (isRpgOnly) {
    selectedPrimary = 3;
  } else if (isSniperOnly) {
    selectedPrimary = 2;
  } else if (isPistolOnly) {
    return EquipFrom(secondaryWeapons, selectedSecondary);
  } else if (isArms) {
    const MatchView* match = MatchView::Of(engine());
    const ArmsRaceLadder ladder = match != nullptr ? match->armsRace() : ArmsRaceLadder{};
    const int stage = ladder.stepArms;
    if (stage == 0) {
      selectedPrimary = ladder.selectedPrimary;
      return EquipFrom(primaryWeapons, selectedPrimary);
    }
    if (stage == 1) {
      selectedSecondary = ladder.selectedSecondary;
      return EquipFrom(secondaryWeapons, selectedSecondary);
    }
    if (stage == 2) return EquipFrom(specialWeapons, selectedSpecial);
  }
  if (type == 1) EquipFrom(primaryWeapons, selectedPrimary);
  if (type == 2) EquipFrom(secondaryWeapons, selectedSecondary);
  if (type == 3) EquipFrom(specialWeapons, selectedSpecial);
}

void PlayerWeapons::EquipFrom(const std::vector<WeaponSetPtr>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  SwitchWeapon(list[static_cast<size_t>(index)]->firstPersonWeapon.Get(), true);
}

void PlayerWeapons::SwitchWeaponRemote() {
  if (globalWeaponIndex < 0 || globalWeaponIndex >= static_cast<int>(totalWeapons.size())) return;
  SwitchWeapon(totalWeapons[static_cast<size_t>(globalWeaponIndex)]->thirdPersonWeapon.Get(), false);
}

void PlayerWeapons::SwitchWeapon(FPSWeapon* weapon, bool firstPerson) {
  if (weapon == nullptr || currentSelectedWeapon == weapon) return;
  if (currentSelectedWeapon) currentSelectedWeapon->gameObject().SetActive(false);
  currentSelectedWeapon = nullptr;
  isAimed = false;
  currentSelectedWeapon = weapon;
  weapon->gameObject().SetActive(true);
  weapon->Deploy();
  if (!firstPerson) return;
  for (size_t i = 0; i < totalWeapons.size(); ++i) {
    if (totalWeapons[i]->firstPersonWeapon == weapon) {
      globalWeaponIndex = static_cast<int>(i);
      weapon->weaponIndex = static_cast<int>(i);
    }
  }
}

void PlayerWeapons::FireRemote() {
  if (currentSelectedWeapon) currentSelectedWeapon->Fire();
}

WeaponSet* PlayerWeapons::CurrentWeaponSet() const {
  return currentSelectedWeapon ? currentSelectedWeapon->wSettings.get() : nullptr;
}

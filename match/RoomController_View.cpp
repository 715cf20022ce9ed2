// Match controller: the face the actors see (MatchView), read from and passed on
// to the match's own fields and operations.
#include <algorithm>

#include "match/RoomController.h"
#include "player/PlayerNetwork.h"

bool RoomController::isSetUp() const { return doneSetup; }

engine::GameObject* RoomController::localSoldier() const {
  PlayerNetwork* soldier = ourPlayer.Get();
  return soldier != nullptr ? &soldier->gameObject() : nullptr;
}

std::vector<engine::GameObject*> RoomController::remoteSoldiers() const {
  std::vector<engine::GameObject*> soldiers;
  for (const auto& handle : otherPlayers) {
    if (PlayerNetwork* soldier = handle.Get()) soldiers.push_back(&soldier->gameObject());
  }
  return soldiers;
}

int RoomController::localTeam() const { return ourTeam; }

std::string RoomController::gameMode() const { return currentGameMode; }

bool RoomController::isArmsRace() const { return isArms; }

bool RoomController::weaponsRestricted() const { return isArms || isRpgOnly || isSniperOnly || isPistolOnly; }

ArmsRaceLadder RoomController::armsRace() const { return Ladder(); }

int RoomController::cash() const { return GetCash(); }

bool RoomController::atBuySpot() const { return eneteredBuySpot; }

void RoomController::SetAtBuySpot(bool inside) { eneteredBuySpot = inside; }

void RoomController::PayForRefill() { SubstractCash(-1); }

void RoomController::CreditOwnKill(const std::string& victimName, const std::string& weaponText, int victimTeam,
                                   int bodyPart) {
  ReportKill(victimName, weaponText, victimTeam);
  AddKillCash(bodyPart);
}

void RoomController::StepArmsRace() { AdvanceArmsRace(); }

void RoomController::OnLocalSoldierKilled(int killerActor) { PrepareRespawn(-killerActor, false, -1); }

void RoomController::ShowHitFrom(HitDirection direction) { DoHitDetector(direction); }

void RoomController::ShowHitMarker(HitMarker marker) {
  hud_.lastHitMarker = marker;
  ++hud_.hitMarkersShown;
}

void RoomController::OpenCrosshair(float gap) { distance = gap; }

void RoomController::AddRemoteSoldier(engine::GameObject& soldier) {
  otherPlayers.push_back(soldier.GetComponent<PlayerNetwork>());
}

void RoomController::RemoveRemoteSoldier(engine::GameObject& soldier) {
  std::erase_if(otherPlayers, [&soldier](const auto& handle) { return !handle || &handle->gameObject() == &soldier; });
}

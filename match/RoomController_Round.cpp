// The round state machine as every client follows it from the room's properties,
// the master's win checks and status changes, the winner reward and the arms race.
#include "engine/core/Engine.h"
#include "match/MatchKeys.h"
#include "match/RoomController.h"
#include "match/WinReward.h"
#include "net/client/NetClient.h"
#include "player/FPSMouseLook.h"
#include "player/PlayerNetwork.h"
#include "profile/GameController.h"
#include "settings/GameSettings.h"

void RoomController::ResetGameStatus(int statusIndex, net::NetPlayer* wp) {
  net::NetRoom* room = CurrentRoom();
  if (room == nullptr) return;
  referenceTime = NetTimeNow();
  net::PropertyTable update{{keys::kReferenceTime, referenceTime}, {keys::kGameStatus, statusIndex}};
  if (statusIndex == 0) {
    update.Set(keys::kTeamAScore, 0);
    update.Set(keys::kTeamBScore, 0);
  }
  update.Set(keys::kWinningPlayer, wp != nullptr ? net::Value(wp->ref()) : net::Value(nullptr));
  room->SetCustomProperties(update);
}

void RoomController::GetTeamScores() {
  net::NetRoom* room = CurrentRoom();
  if (room == nullptr) return;
  teamAScore = room->customProperties().GetInt(keys::kTeamAScore).value_or(0);
  teamBScore = room->customProperties().GetInt(keys::kTeamBScore).value_or(0);
}

void RoomController::AllowBeeingAMaster() { masterChange = true; }

void RoomController::OnRoomPropertiesChanged(const net::PropertyTable& /*changed*/) {
  net::NetRoom* room = CurrentRoom();
  if (room == nullptr) return;
  const net::PropertyTable& props = room->customProperties();
  GetTeamScores();
  referenceTime = props.GetFloat(keys::kReferenceTime).value_or(referenceTime);
  currentGameStatus = props.GetInt(keys::kGameStatus).value_or(currentGameStatus);
  currentGameMode = props.GetString(keys::kGameMode).value_or("");
  if (props.Has(keys::kKillLimit)) currentKillLimit = props.GetInt(keys::kKillLimit).value_or(currentKillLimit);
  winningPlayer = client()->ResolvePlayer(props.Find(keys::kWinningPlayer));

  if (currentGameStatus >= 1 && currentGameStatus <= 3) {
    OnRoundOver();
  } else if (currentGameStatus == 0 && previousGameStatus != 0) {
    OnNewRound();
  }
}

void RoomController::OnRoundOver() {
  StopRoutine("Respawn");
  if (previousGameStatus == currentGameStatus) return;
  DestroyOurSoldier();
  ParkWelcomeCamera();
  if (winningPlayer != nullptr && winningPlayer->isLocal()) StartWinnerFlash();
  previousGameStatus = currentGameStatus;
}

void RoomController::OnNewRound() {
  int cashBonus = 0;
  bool healthFlag = false;
  ApplyAdvertisementRewards(cashBonus, healthFlag);
  if (net::NetPlayer* local = LocalPlayer()) local->SetCustomProperties({{keys::kAdRewardHp, healthFlag}});
  rewardWin = true;
  SetCash(GameSettings::UnmaskAmount(startMoney) + cashBonus);
  if (client() != nullptr && client()->isMasterClient()) StartRoutine("ResetKillsAndDeaths", ResetKillsAndDeaths());
  if (net::NetPlayer* local = LocalPlayer()) {
    if (const auto team = local->customProperties().GetInt(keys::kTeam)) {
      ourTeam = *team;
      GameSettings::ourTeam = *team;
    }
  }
  if (ourTeam == 1 || ourTeam == 2) SpawnPlayer(ourTeam, true);
  previousGameStatus = 0;
}

void RoomController::ApplyAdvertisementRewards(int& cashBonus, bool& healthFlag) {
  GameController& profile = GameController::Instance();
  if (profile.AdRewardCash) {
    if (--profile.AdRewardCashRounds <= 0) profile.AdRewardCash = false;
    cashBonus = 1000;
  }
  profile.AdHp = false;
  if (profile.AdRewardHp) {
    profile.AdHp = true;
    if (--profile.AdRewardHpRounds <= 0) profile.AdRewardHp = false;
  }
  healthFlag = profile.AdHp;
}

engine::Routine RoomController::ResetKillsAndDeaths() {
  while (client() != nullptr && client()->playerList().empty()) co_await engine::NextFrame();
  if (client() == nullptr) co_return;
  for (net::NetPlayer* member : client()->playerList()) {
    member->SetCustomProperties({{keys::kKills, 0}, {keys::kDeaths, 0}});
  }
}

void RoomController::CheckWins() {
  if (client() == nullptr || !client()->isMasterClient() || currentGameStatus != 0) return;
  if (currentGameMode == "FFA" && !teamAPlayers.empty() && NetTimeNow() - referenceTime > 15.0f) {
    net::NetPlayer* top = teamAPlayers.front();
    if (top->customProperties().GetInt(keys::kKills).value_or(0) >= currentKillLimit) ResetGameStatus(3, top);
    return;
  }
  if (!isArms || currentGameMode != "TDM") return;
  for (const auto& [team, status] : {std::pair{&teamAPlayers, 1}, std::pair{&teamBPlayers, 2}}) {
    for (net::NetPlayer* member : *team) {
      if (member->customProperties().GetInt(keys::kKills).value_or(0) >= GameSettings::armsRaceNumber) {
        ResetGameStatus(status, nullptr);
        return;
      }
    }
  }
}

void RoomController::RewardIfWinner() {
  GameController& profile = GameController::Instance();
  const bool won = (winningPlayer != nullptr && winningPlayer->isLocal()) || ourTeam == currentGameStatus;
  if (won) {
    ++profile.winStreak;
    profile.badLuckProtection = 0;
    if (currentGameMode == "TDM") ++profile.totalTDMWins;
    if (currentGameMode == "FFA") ++profile.totalFFAWins;
    if (isRpgOnly) ++profile.totalRPGWins;
  } else {
    profile.winStreak = 0;
    ++profile.badLuckProtection;
  }
  profile.CheckStreakAchievements(currentGameMode, won, isRpgOnly);
  RewardLeaderPoints(WinReward::LeaderPointsForStreak(profile.winStreak));
}

void RoomController::ResetArmsRace() {
  killNr = 0;
  selectedPrimary = 0;
  selectedSecondary = 0;
  currentWeapon = 1;
  stepArms = 0;
}

void RoomController::AdvanceArmsRace() {
  const bool everySecondKill = killNr == 1;
  ++killNr;
  if (!everySecondKill) return;
  switch (stepArms) {
    case 0:
      ++selectedPrimary;
      currentWeapon = selectedPrimary + 1;
      if (selectedPrimary > 6) {
        selectedPrimary = 6;
        currentWeapon = 8;
        stepArms = 1;
      }
      break;
    case 1:
      currentWeapon = 9;
      stepArms = 2;
      break;
    case 2: stepArms = 3; break;
    default: break;
  }
  killNr = 0;
  // The weapon inventory switches to the stage's weapon once soldiers carry one.
}

void RoomController::DestroyOurSoldier() {
  if (!ourPlayer) return;
  if (client() != nullptr) client()->Destroy(&ourPlayer->gameObject());
  ourPlayer.Reset();
}

void RoomController::ParkWelcomeCamera() {
  if (!welcomeCamera) return;
  welcomeCamera->transform().SetPositionAndRotation(defaultCamPos, defaultCamRot);
  welcomeCamera->SetActive(true);
}

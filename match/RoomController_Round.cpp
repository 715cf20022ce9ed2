// The round as every client runs it: the per-step work of the running round and
// of the post-round phase, the master's hand-over on bad ping, status changes
// from the room's properties, the master's win checks, the winner reward and the
// arms-race ladder. The decisions themselves are RoundRules, WinReward and
// ArmsRaceLadder; this file wires them to the room.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "match/RoomController.h"
#include "net/client/NetClient.h"
#include "player/FPSMouseLook.h"
#include "player/PlayerNetwork.h"
#include "profile/GameController.h"
#include "rules/GameMode.h"
#include "rules/GameSettings.h"
#include "rules/MatchCash.h"
#include "rules/MatchKeys.h"
#include "rules/RoundClock.h"
#include "rules/RoundRules.h"
#include "rules/WinReward.h"

namespace {
constexpr float kMasterChangeRearmSeconds = 10.0f;
constexpr int kBadPingMs = 1000;

int KillsOf(const net::NetPlayer& member) { return member.customProperties().GetInt(keys::kKills).value_or(0); }

std::vector<int> KillsOf(const std::vector<net::NetPlayer*>& members) {
  std::vector<int> kills;
  for (const net::NetPlayer* member : members) kills.push_back(KillsOf(*member));
  return kills;
}
}  // namespace

void RoomController::SetState(RoundStatus status) {
  if (status == round_.currentGameStatus) return;
  engine::Log::Info(std::string("Round status: ") + ToString(round_.currentGameStatus) + " -> " + ToString(status));
  round_.currentGameStatus = status;
}

bool RoomController::IsTeamMode() const { return GameMode::IsTeamMode(currentGameMode); }

// The master takes each round decision once: after writing a status it waits
// for that write to come back before it decides again, so a property change or
// a physics step in between cannot end the round twice.
bool RoomController::DecidesRound() const {
  return client() != nullptr && client()->isMasterClient() && !statusWritten_.has_value();
}

void RoomController::ResetGameStatus(RoundStatus statusIndex, net::NetPlayer* wp) {
  net::NetRoom* room = CurrentRoom();
  if (room == nullptr) return;
  referenceTime_ = NetTimeNow();
  net::PropertyTable update{{keys::kReferenceTime, referenceTime_}, {keys::kGameStatus, ToWire(statusIndex)}};
  if (statusIndex == RoundStatus::Running) {
    update.Set(keys::kTeamAScore, 0);
    update.Set(keys::kTeamBScore, 0);
  }
  update.Set(keys::kWinningPlayer, wp != nullptr ? net::Value(wp->ref()) : net::Value(nullptr));
  statusWritten_ = statusIndex;
  room->SetCustomProperties(update);
}

void RoomController::GetTeamScores() {
  net::NetRoom* room = CurrentRoom();
  if (room == nullptr) return;
  round_.teamAScore = room->customProperties().GetInt(keys::kTeamAScore).value_or(0);
  round_.teamBScore = room->customProperties().GetInt(keys::kTeamBScore).value_or(0);
}

void RoomController::StepPostRound(float elapsed) {
  round_.currentRoundTime = RoundRules::PostRoundSecondsLeft(elapsed);
  round_.roundTimeString = isArms ? ArmsRaceLadder{}.PositionText() : "00:00";
  if (rewardWin_) {
    if (isArms) ResetArmsRace();
    rewardWin_ = false;
    RewardIfWinner();
  }
  if (DecidesRound() && RoundRules::NextRoundDue(round_.currentRoundTime))
    ResetGameStatus(RoundStatus::Running, nullptr);
}

void RoomController::StepRunningRound(float elapsed) {
  round_.currentRoundTime = RoundRules::RoundSecondsLeft(isArms, round_.roundDuration, elapsed);
  const std::string clock = RoundClock::Format(round_.currentRoundTime, &round_.minutes, &round_.seconds);
  round_.roundTimeString = isArms ? Ladder().PositionText() : clock;
  if (client() == nullptr || !client()->isMasterClient()) return;

  HandOverOnBadPing();
  if (RoundRules::IsTimeOut(round_.currentRoundTime, NetTimeNow(), referenceTime_)) {
    if (!DecidesRound()) return;
    if (IsTeamMode()) GetTeamScores();
    net::NetPlayer* winner = nullptr;
    if (!IsTeamMode()) {
      RefreshPlayerList();
      winner = roster_.teamAPlayers.empty() ? nullptr : roster_.teamAPlayers.front();
    }
    ResetGameStatus(RoundRules::TimeOutStatus(IsTeamMode(), round_.teamAScore, round_.teamBScore), winner);
  } else if (referenceTime_ < 1.0f) {
    referenceTime_ = NetTimeNow();
    if (net::NetRoom* room = CurrentRoom()) room->SetCustomProperties({{keys::kReferenceTime, referenceTime_}});
    engine::Log::Info("Reference time missing, setting it again");
  }
}

void RoomController::HandOverOnBadPing() {
  const std::vector<net::NetPlayer*> members = client()->playerList();
  if (myPing_ <= kBadPingMs || members.size() < 2) return;
  for (net::NetPlayer* member : members) {
    if (member->isMasterClient()) continue;
    if (masterChange_) {
      client()->SetMasterClient(member);
      masterChange_ = false;
      Invoke("AllowBeeingAMaster", kMasterChangeRearmSeconds, [this] { AllowBeeingAMaster(); });
    }
    return;
  }
}

void RoomController::AllowBeeingAMaster() { masterChange_ = true; }

void RoomController::OnMasterClientSwitched(net::NetPlayer& /*newMaster*/) {
  // A status written under the old role may never come back; the new master decides afresh.
  statusWritten_.reset();
}

void RoomController::OnRoomPropertiesChanged(const net::PropertyTable& changed) {
  net::NetRoom* room = CurrentRoom();
  if (room == nullptr) return;
  const net::PropertyTable& props = room->customProperties();
  if (changed.Has(keys::kGameStatus)) statusWritten_.reset();
  GetTeamScores();
  referenceTime_ = props.GetFloat(keys::kReferenceTime).value_or(referenceTime_);
  if (const auto wire = props.GetInt(keys::kGameStatus)) {
    // A value outside the known statuses changes nothing.
    if (const auto status = RoundStatusFromWire(*wire)) SetState(*status);
  }
  currentGameMode = props.GetString(keys::kGameMode).value_or("");
  if (props.Has(keys::kKillLimit))
    round_.currentKillLimit = props.GetInt(keys::kKillLimit).value_or(round_.currentKillLimit);
  round_.winningPlayer = client()->ResolvePlayer(props.Find(keys::kWinningPlayer));

  if (IsRoundOver(round_.currentGameStatus)) {
    OnRoundOver();
  } else if (IsRoundOver(previousGameStatus_)) {
    OnNewRound();
  }
}

void RoomController::OnRoundOver() {
  StopRoutine("Respawn");
  if (previousGameStatus_ == round_.currentGameStatus) return;
  DestroyOurSoldier();
  ParkWelcomeCamera();
  if (round_.winningPlayer != nullptr && round_.winningPlayer->isLocal()) StartWinnerFlash();
  previousGameStatus_ = round_.currentGameStatus;
}

void RoomController::OnNewRound() {
  int cashBonus = 0;
  bool healthFlag = false;
  ApplyAdvertisementRewards(cashBonus, healthFlag);
  if (net::NetPlayer* local = LocalPlayer()) local->SetCustomProperties({{keys::kAdRewardHp, healthFlag}});
  rewardWin_ = true;
  SetCash(GameSettings::UnmaskAmount(startMoney_) + cashBonus);
  if (client() != nullptr && client()->isMasterClient()) StartRoutine("ResetKillsAndDeaths", ResetKillsAndDeaths());
  if (net::NetPlayer* local = LocalPlayer()) {
    if (const auto team = local->customProperties().GetInt(keys::kTeam)) {
      ourTeam = *team;
      GameSettings::ourTeam = *team;
    }
  }
  if (ourTeam == 1 || ourTeam == 2) SpawnPlayer(ourTeam, true);
  previousGameStatus_ = RoundStatus::Running;
}

void RoomController::ApplyAdvertisementRewards(int& cashBonus, bool& healthFlag) {
  GameController& profile = GameController::Instance();
  if (profile.AdRewardCash) {
    if (--profile.AdRewardCashRounds <= 0) profile.AdRewardCash = false;
    cashBonus = MatchCash::kAdvertisementCashBonus;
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
  if (!DecidesRound() || round_.currentGameStatus != RoundStatus::Running) return;
  if (!IsTeamMode() && !roster_.teamAPlayers.empty()) {
    net::NetPlayer* top = roster_.teamAPlayers.front();
    if (RoundRules::KillLimitReached(NetTimeNow() - referenceTime_, KillsOf(*top), round_.currentKillLimit)) {
      ResetGameStatus(RoundStatus::Decided, top);
    }
    return;
  }
  if (!isArms || !IsTeamMode()) return;
  const auto result = RoundRules::TeamArmsRaceResult(KillsOf(roster_.teamAPlayers), KillsOf(roster_.teamBPlayers),
                                                     GameSettings::armsRaceNumber);
  if (result) ResetGameStatus(*result, nullptr);
}

void RoomController::RewardIfWinner() {
  GameController& profile = GameController::Instance();
  const bool localIsWinner = round_.winningPlayer != nullptr && round_.winningPlayer->isLocal();
  const bool won = WinReward::IsWin(localIsWinner, ourTeam, round_.currentGameStatus);
  if (won) {
    ++profile.winStreak;
    profile.badLuckProtection = 0;
    if (IsTeamMode()) {
      ++profile.totalTDMWins;
    } else if (currentGameMode == GameMode::kFreeForAll) {
      ++profile.totalFFAWins;
    }
    if (isRpgOnly) ++profile.totalRPGWins;
  } else {
    profile.winStreak = 0;
    ++profile.badLuckProtection;
  }
  profile.CheckStreakAchievements(currentGameMode, won, isRpgOnly);
  RewardLeaderPoints(WinReward::LeaderPointsForStreak(profile.winStreak));
}

ArmsRaceLadder RoomController::Ladder() const {
  return {killNr_, selectedPrimary, selectedSecondary, currentWeapon_, stepArms};
}

void RoomController::SetLadder(const ArmsRaceLadder& ladder) {
  killNr_ = ladder.killNr;
  selectedPrimary = ladder.selectedPrimary;
  selectedSecondary = ladder.selectedSecondary;
  currentWeapon_ = ladder.currentWeapon;
  stepArms = ladder.stepArms;
}

void RoomController::ResetArmsRace() { SetLadder(ArmsRaceLadder{}); }

void RoomController::AdvanceArmsRace() {
  ArmsRaceLadder ladder = Ladder();
  ladder.AfterKill();
  SetLadder(ladder);
  // The death handling then switches the soldier's weapons to the ladder's stage.
}

void RoomController::DestroyOurSoldier() {
  if (!ourPlayer) return;
  if (client() != nullptr) client()->Destroy(&ourPlayer->gameObject());
  ourPlayer.Reset();
}

void RoomController::ParkWelcomeCamera() {
  if (!welcomeCamera) return;
  welcomeCamera->transform().SetPositionAndRotation(defaultCamPos_, defaultCamRot_);
  welcomeCamera->SetActive(true);
}

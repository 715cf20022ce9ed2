// Sign-in, the leaderboard and achievement screens, and the milestone checks.
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "profile/AchievementTable.h"
#include "profile/GameController.h"
#include "profile/GameServiceIds.h"
#include "profile/GamesService.h"
#include "rules/GameMode.h"

namespace {
constexpr int kMilestoneReached = 2;

bool IsSet(const char* key) { return engine::Prefs::Global().GetInt(key, 0) != 0; }

// Logs the key, stores it as reached and reports the achievement.
void Reach(GameController& profile, const char* key, int number) {
  engine::Log::Info(key);
  engine::Prefs& prefs = engine::Prefs::Global();
  prefs.SetInt(key, kMilestoneReached);
  prefs.Save();
  profile.RewardAchievement(number);
}
}  // namespace

void GameController::AuthenticateUser() {
  if (gamesService == nullptr || IsSignedIn()) return;
  gamesService->Authenticate([this](SignInStatus status) { SignInCallback(status); });
}

void GameController::SignInCallback(SignInStatus status) {
  if (status == SignInStatus::Success) {
    engine::Log::Info("Signed in to the games service as " + PlayerName());
    GetData();
  } else {
    engine::Log::Info(std::string("Sign-in to the games service failed: ") + ToString(status));
  }
}

void GameController::ShowLeaderboardUI() {
  if (!IsSignedIn()) return;
  const std::string board = GameServiceIds::leaderboard_leader_points;
  if (leaderPoints <= 0) {
    gamesService->ShowLeaderboardUI(board);
    return;
  }
  gamesService->ReportScore(leaderPoints, board, [this, board](bool success) {
    if (gamesService != nullptr) gamesService->ShowLeaderboardUI(board);
    engine::Log::Info(std::string("Score Posted ") + (success ? "True" : "False"));
  });
}

void GameController::ShowAchievementsUI() {
  if (IsSignedIn()) gamesService->ShowAchievementsUI();
}

void GameController::RewardAchievement(int which) {
  const AchievementEntry* entry = FindAchievement(which);
  if (entry == nullptr) {
    engine::Log::Info("none");
    return;
  }
  UnlockAchievement(entry->unlock);
  if (entry->reveal != nullptr) Revealchievement(entry->reveal);
  engine::Log::Info(entry->unlock);
}

void GameController::UnlockAchievement(const std::string& id) {
  if (!IsSignedIn() || unlockedAchievements.count(id) > 0) return;
  gamesService->ReportProgress(id, 100.0, [](bool) {});
  unlockedAchievements[id] = true;
}

void GameController::Revealchievement(const std::string& id) {
  if (!IsSignedIn() || revealedAchievements.count(id) > 0) return;
  gamesService->ReportProgress(id, 0.0, [](bool) {});
  revealedAchievements[id] = true;
}

// At most one kill milestone per call: a player with many kills and no flags
// collects them on successive kills.
void GameController::CheckKillAchievement() {
  if (totalKills <= 0) return;
  if (!IsSet("FirstFall_V2")) return Reach(*this, "FirstFall_V2", 2);
  if (totalKills < 20) return;
  if (!IsSet("20Kills_V2")) return Reach(*this, "20Kills_V2", 3);
  if (totalKills < 50) return;
  if (!IsSet("50Kills_V2")) return Reach(*this, "50Kills_V2", 4);
  if (totalKills < 100 || IsSet("100Kills_V2")) return;
  Reach(*this, "100Kills_V2", 5);
}

void GameController::CheckStreakAchievements(const std::string& currentGameMode, bool wasWin, bool isRpgOnly) {
  const bool tdm = GameMode::IsTeamMode(currentGameMode);
  const bool ffa = GameMode::IsFreeForAll(currentGameMode);
  if (wasWin && isRpgOnly && !IsSet("FirstWinRPG_V2")) Reach(*this, "FirstWinRPG_V2", 8);
  if (tdm && wasWin && !IsSet("FirstWinTDM_V2")) {
    Reach(*this, "FirstWinTDM_V2", 7);
  } else if (ffa && wasWin && !IsSet("FirstWinFFA_V2")) {
    Reach(*this, "FirstWinFFA_V2", 6);
  }
  // Six wins, not five: the first win has its own achievement.
  if (tdm && wasWin && totalTDMWins >= 6 && !IsSet("Win5TDM_V2")) {
    Reach(*this, "Win5TDM_V2", 10);
  } else if (ffa && wasWin && totalFFAWins >= 6 && !IsSet("Win5FFA_V2")) {
    Reach(*this, "Win5FFA_V2", 9);
  }
  if (wasWin && isRpgOnly && totalRPGWins >= 6 && !IsSet("Win5RPGonly")) Reach(*this, "Win5RPGonly", 23);
  if (winStreak <= 1) return;
  if (!IsSet("2StraightWins_V2")) return Reach(*this, "2StraightWins_V2", 11);
  if (winStreak < 3) return;
  if (!IsSet("3StraightWins_V2")) return Reach(*this, "3StraightWins_V2", 12);
  if (winStreak < 4) return;
  if (!IsSet("4StraightWins_V2")) return Reach(*this, "4StraightWins_V2", 13);
  if (winStreak < 5 || IsSet("5StraightWins_V2")) return;
  Reach(*this, "5StraightWins_V2", 14);
}

// "FirstBlood_V2" guards the first death, the keys being crossed with the names.
void GameController::FirstDeathAchievement() {
  if (!IsSet("FirstBlood_V2")) Reach(*this, "FirstBlood_V2", 1);
}

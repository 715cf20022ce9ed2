// Profile singleton: load and save paths and the leader-points display.
#include "profile/GameController.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "lobby/ConnectMenu.h"
#include "profile/GamesService.h"

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The five values that persist offline, under keys named like the fields.
struct OfflineKey {
  const char* key;
  int GameController::*field;
};
constexpr OfflineKey kOfflineKeys[] = {{"leaderPoints", &GameController::leaderPoints},
                                       {"totalKills", &GameController::totalKills},
                                       {"totalFFAWins", &GameController::totalFFAWins},
                                       {"totalTDMWins", &GameController::totalTDMWins},
                                       {"totalRPGWins", &GameController::totalRPGWins}};
}  // namespace

GameController& GameController::Instance() {
  static GameController instance;
  return instance;
}

bool GameController::IsSignedIn() const { return gamesService != nullptr && gamesService->IsSignedIn(); }

std::string GameController::PlayerName() const { return IsSignedIn() ? gamesService->PlayerName() : std::string(); }

void GameController::GetData() {
  engine::Log::Info(std::string("GetData ") + TrueFalse(IsSignedIn()));
  IsSignedIn() ? LoadOnline() : LoadOffline();
}

void GameController::SetData() {
  if (!loaded_) {
    engine::Log::Warning("SetData refused: the profile has not been loaded yet");
    return;
  }
  engine::Log::Info(std::string("SetData ") + TrueFalse(IsSignedIn()));
  IsSignedIn() ? SaveOnline() : SaveOffline();
}

void GameController::LoadOffline() {
  engine::Prefs& prefs = engine::Prefs::Global();
  for (const OfflineKey& k : kOfflineKeys) this->*k.field = prefs.GetInt(k.key, 0);
  loaded_ = true;
  ShowInfo();
}

void GameController::SaveOffline() {
  engine::Prefs& prefs = engine::Prefs::Global();
  for (const OfflineKey& k : kOfflineKeys) prefs.SetInt(k.key, this->*k.field);
  prefs.Save();
  ShowInfo();
}

void GameController::LoadOnline() {
  // Until the cloud profile is read, a save would overwrite it with what is in memory.
  loaded_ = false;
  saving = false;
  gamesService->OpenSavedGame(autoSaveName,
                              [this](bool opened, std::string contents) { OnSavedGameOpened(opened, contents); });
}

void GameController::SaveOnline() {
  engine::Log::Info("Saving progress to the cloud...");
  saving = true;
  gamesService->OpenSavedGame(autoSaveName,
                              [this](bool opened, std::string contents) { OnSavedGameOpened(opened, contents); });
}

void GameController::OnSavedGameOpened(bool opened, const std::string& contents) {
  if (!opened || gamesService == nullptr) return;  // the transport logs its own failures
  // One flag for every open: the most recent request decides what this open is for.
  if (saving) {
    gamesService->CommitSavedGame(autoSaveName, DataToString(), "Saved game at " + dateNow.ToText());
  } else {
    DataFromString(contents);
  }
}

void GameController::ShowInfo() {
  if (!conectMenu) return;
  conectMenu->ShowLeaderPoints("LEADER POINTS: " + std::to_string(leaderPoints));
}

std::string_view GameController::TitleName(int index) {
  if (index < 0 || index >= static_cast<int>(titlesName.size())) return {};
  return titlesName[static_cast<size_t>(index)];
}

void GameController::ShowInterstitial() {
  if (showInterstitialAd) showInterstitialAd();
}

void GameController::CheckKillAchievements() {
  if (onKillMilestones) onKillMilestones();
}

void GameController::CheckStreakAchievements(const std::string& gameMode, bool won, bool rpgOnly) {
  if (onStreakMilestones) onStreakMilestones(gameMode, won, rpgOnly);
}

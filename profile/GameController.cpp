// Profile singleton: load and save paths and the leader-points display.
#include "profile/GameController.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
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

std::string GameController::ServicesPlayerId() const { return IsSignedIn() ? gamesService->PlayerId() : std::string(); }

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
  LoadOfflinePurchases(prefs);
  loaded_ = true;
  ShowInfo();
}

void GameController::SaveOffline() {
  engine::Prefs& prefs = engine::Prefs::Global();
  for (const OfflineKey& k : kOfflineKeys) prefs.SetInt(k.key, this->*k.field);
  SaveOfflinePurchases(prefs);
  prefs.Save();
  ShowInfo();
}

void GameController::LoadOnline() {
  // Until the cloud profile is read, a save would overwrite it with what is in memory.
  loaded_ = false;
  saving = false;
  OpenCloudSave(SavedGameKind::Load);
}

void GameController::SaveOnline() {
  engine::Log::Info("Saving progress to the cloud...");
  saving = true;
  OpenCloudSave(SavedGameKind::Save);
}

void GameController::ShowInfo() { leaderPointsShown.Raise("LEADER POINTS: " + std::to_string(leaderPoints)); }

std::string_view GameController::TitleName(int index) {
  if (index < 0 || index >= static_cast<int>(titlesName.size())) return {};
  return titlesName[static_cast<size_t>(index)];
}

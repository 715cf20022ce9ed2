// The cloud saved game "Autosaved4": open, then read (a load) or commit (a save).
#include "engine/core/Log.h"
#include "profile/DeviceClock.h"
#include "profile/GameController.h"
#include "profile/GamesService.h"

using services::ServiceStatus;

void GameController::OpenCloudSave(SavedGameKind kind) {
  // The kind travels with this open: a load and a save issued close together
  // must not both run as whichever was asked last, or a save could overwrite the
  // cloud profile before it was ever read.
  gamesService->OpenSavedGame(
      autoSaveName, [this, kind](ServiceStatus status, SavedGame game) { SavedGameOpened(status, game, kind); });
}

void GameController::SavedGameOpened(ServiceStatus status, const SavedGame& game, SavedGameKind kind) {
  if (status != ServiceStatus::Success) {
    engine::Log::Warning(std::string("Error opening game: ") + ToString(status));
    return;
  }
  if (gamesService == nullptr) return;
  playTime.Observe(game.playedTimeSeconds);
  if (kind == SavedGameKind::Load) {
    gamesService->ReadSavedGame(
        game, [this](ServiceStatus readStatus, std::optional<std::string> data) { SavedGameLoaded(readStatus, data); });
    return;
  }
  engine::Log::Info("Saving to " + game.ToText());
  // The play time lets the open's conflict policy (longest play time) pick the
  // right version between devices; without one it would keep an arbitrary one.
  const SavedGameUpdate update{"Saved Game at " + DeviceClock::LocalNow().ToText(), playTime.Seconds()};
  gamesService->CommitSavedGame(game, update, DataToString(), [this](ServiceStatus writeStatus, SavedGame written) {
    SavedGameWritten(writeStatus, written);
  });
}

void GameController::SavedGameLoaded(ServiceStatus status, const std::optional<std::string>& data) {
  if (status != ServiceStatus::Success) {
    engine::Log::Warning(std::string("Error reading game: ") + ToString(status));
    return;
  }
  engine::Log::Info(std::string("SaveGameLoaded, success=") + ToString(status));
  ProcessCloudData(data);
}

void GameController::ProcessCloudData(const std::optional<std::string>& cloudData) {
  if (!cloudData) {
    loaded_ = true;  // nothing stored yet, so nothing that a save could overwrite
    ShowInfo();
    engine::Log::Info("No data saved to the cloud yet...");
    return;
  }
  // The bytes are the profile string in UTF-8, which is how it is held in memory.
  DataFromString(*cloudData);
  engine::Log::Info("Decoding cloud data from bytes.");
}

void GameController::SavedGameWritten(ServiceStatus status, const SavedGame& game) {
  if (status != ServiceStatus::Success) {
    engine::Log::Warning(std::string("Error saving game: ") + ToString(status));
    return;
  }
  if (game.keptOtherVersion) {
    // Another device saved a version that was played longer; the service kept it
    // (and set this one aside). Take it, so the next save builds on it instead
    // of overwriting it with this device's shorter game.
    engine::Log::Warning("Cloud save conflict: kept " + game.ToText() + ", loading it");
    GetData();
    return;
  }
  engine::Log::Info("Game " + game.description + " written");
  ShowInfo();
}

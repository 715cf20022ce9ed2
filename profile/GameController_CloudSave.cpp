// The cloud saved game "Autosaved4": open, then read (a load) or commit (a save).
#include <algorithm>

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
  const SavedGameUpdate update{"Saved Game at " + DeviceClock::LocalNow().ToText(), playTime.ForCommit(),
                               cloudCopyDamaged_};
  // The purchases this commit carries; they are safe once it is written.
  const int64_t carried = nextPurchase_ - 1;
  const bool repairs = cloudCopyDamaged_;
  gamesService->CommitSavedGame(
      game, update, DataToString(), [this, carried, repairs](ServiceStatus writeStatus, SavedGame written) {
        const bool stored = writeStatus == ServiceStatus::Success && !written.keptOtherVersion;
        if (stored) ForgetSavedPurchases(carried);
        if (stored && repairs) {
          cloudCopyDamaged_ = false;
          damageReported_ = false;
          engine::Log::Info("Cloud profile repaired with this device's profile");
        }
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
  const std::string local = DataToString();
  DataFromString(*cloudData);
  engine::Log::Info("Decoding cloud data from bytes.");
  if (!loaded_) return KeepLocalOverDamagedCloud(local);
  ReapplyUnsavedPurchases();
}

// A stored copy that does not read would otherwise block every save, in this
// process and every later one. This device's profile wins: it is restored over
// whatever fields of the damaged copy had been read, and the next save replaces
// the copy (the service archives it).
void GameController::KeepLocalOverDamagedCloud(const std::string& local) {
  RestoreProfileString(local);
  loaded_ = true;
  cloudCopyDamaged_ = true;
  if (!damageReported_) {
    damageReported_ = true;
    engine::Log::Warning("Cloud profile damaged: keeping this device's profile; the next save replaces it");
  }
  ShowInfo();
}

void GameController::Buy(const ProfilePurchase& purchase) {
  ApplyPurchase(purchase);
  unsavedPurchases_.push_back({nextPurchase_++, purchase});
  SetData();
}

void GameController::ApplyPurchase(const ProfilePurchase& purchase) {
  leaderPoints -= purchase.cost;
  const bool owned = std::find(titlesOwned.begin(), titlesOwned.end(), purchase.title) != titlesOwned.end();
  if (purchase.title >= 0 && !owned) titlesOwned.push_back(purchase.title);
  if (purchase.unlocksCharacter) isCharUnlocked = true;
  if (purchase.unlocksWeapon) isWeaponUnlocked = true;
}

// A profile read from the cloud predates the purchases not yet written: they
// are changes on top of it, and the save that follows carries them.
void GameController::ReapplyUnsavedPurchases() {
  if (unsavedPurchases_.empty()) return;
  for (const UnsavedPurchase& unsaved : unsavedPurchases_) ApplyPurchase(unsaved.purchase);
  engine::Log::Info("Applied " + std::to_string(unsavedPurchases_.size()) +
                    " unsaved purchase(s) again on the loaded profile");
  ShowInfo();
  SetData();
}

void GameController::ForgetSavedPurchases(int64_t upTo) {
  std::erase_if(unsavedPurchases_, [upTo](const UnsavedPurchase& unsaved) { return unsaved.sequence <= upTo; });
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

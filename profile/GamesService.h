// What the game needs of the games service: sign-in, the signed-in state and the
// player's name, saved games (open with the longest-play-time conflict policy,
// read, commit with a metadata change), achievement progress, leaderboard scores
// and the built-in achievement and leaderboard screens.
//
// Every completion runs later on the frame thread, never inside the call.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "profile/SavedGame.h"
#include "profile/SavedGameUpdate.h"
#include "profile/SignInStatus.h"
#include "services/protocol/ServiceStatus.h"

class GamesService {
 public:
  using Status = services::ServiceStatus;
  virtual ~GamesService() = default;

  virtual bool IsSignedIn() const = 0;
  virtual std::string PlayerName() const = 0;
  // The service's id of the signed-in player, as text; "" when not signed in. The
  // match publishes it so that the room server can report the player's rounds.
  virtual std::string PlayerId() const = 0;
  virtual void Authenticate(std::function<void(SignInStatus)> done) = 0;

  // Opens a saved game by name (creating an empty one), resolving a conflict by
  // keeping the version with the longest play time.
  virtual void OpenSavedGame(const std::string& name, std::function<void(Status, SavedGame)> done) = 0;
  // The contents of an opened game; none when the service delivered no data.
  virtual void ReadSavedGame(const SavedGame& game, std::function<void(Status, std::optional<std::string>)> done) = 0;
  virtual void CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update, const std::string& contents,
                               std::function<void(Status, SavedGame)> done) = 0;

  // Progress of an achievement in percent: 100 unlocks, 0 reveals.
  virtual void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) = 0;
  virtual void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) = 0;
  virtual void ShowAchievementsUI() = 0;
  virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
};

// The storage of vantorq-services: everything the handlers keep, behind one small
// interface so that a second engine can join SQLite, the embedded default, when
// one machine is outgrown. Every call is one transaction: it either happens whole
// or not at all, and an answer of none means the storage failed (logged).
//
// Thread-safe: the server's worker threads call it concurrently.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/storage/AchievementRecord.h"
#include "services/storage/CommitOutcome.h"
#include "services/storage/LeaderboardEntry.h"
#include "services/storage/PlayerRecord.h"
#include "services/storage/SavedGameRecord.h"
#include "services/storage/ScoreOutcome.h"

namespace services {

class Storage {
 public:
  virtual ~Storage() = default;

  // Players and tokens. Keys and tokens arrive hashed; storage never sees them.
  // A known device key keeps its player; a non-empty name renames him.
  virtual std::optional<PlayerRecord> SignIn(const std::string& deviceKeyHash, const std::string& playerName,
                                             const std::string& tokenHash, int64_t expiresAtUnix, int64_t nowUnix) = 0;
  // The player a token belongs to, when it exists and has not expired.
  virtual std::optional<int64_t> PlayerOfToken(const std::string& tokenHash, int64_t nowUnix) = 0;

  // Saved games. Open creates an empty game (version 0) when there is none.
  virtual std::optional<SavedGameRecord> OpenSavedGame(int64_t playerId, const std::string& name, int64_t nowUnix) = 0;
  virtual std::optional<SavedGameRecord> ReadSavedGame(int64_t playerId, const std::string& name) = 0;
  virtual std::optional<CommitOutcome> CommitSavedGame(int64_t playerId, const std::string& name, int64_t baseVersion,
                                                       const std::string& description, int64_t playedTimeSeconds,
                                                       const std::string& data, int64_t nowUnix,
                                                       bool replacesDamaged) = 0;

  // Achievements: reveal, unlock and increment are idempotent where repeating
  // them means nothing new (a second unlock changes nothing).
  enum class AchievementChange { Reveal, Unlock, Increment };
  virtual std::optional<AchievementRecord> UpdateAchievement(int64_t playerId, const std::string& id,
                                                             AchievementChange change, int64_t steps,
                                                             int64_t nowUnix) = 0;
  virtual std::optional<std::vector<AchievementRecord>> Achievements(int64_t playerId) = 0;

  // Leaderboards keep each player's best score.
  virtual std::optional<ScoreOutcome> PostScore(int64_t playerId, const std::string& board, int64_t score,
                                                int64_t nowUnix) = 0;
  virtual std::optional<std::vector<LeaderboardEntry>> TopScores(const std::string& board, int count) = 0;
  // The player's own row; an empty optional inside when he has no score there.
  virtual std::optional<std::optional<LeaderboardEntry>> RankOf(int64_t playerId, const std::string& board) = 0;
};

}  // namespace services

// The storage of vantorq-services: everything the handlers keep, behind one small
// interface so that a second engine can join SQLite, the embedded default, when
// one machine is outgrown. Every call is one transaction: it either happens whole
// or not at all, and an answer of none means the storage failed (logged).
//
// Thread-safe: the server's worker threads call it concurrently.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/storage/AchievementRecord.h"
#include "services/storage/CommitOutcome.h"
#include "services/storage/LeaderboardEntry.h"
#include "services/storage/PlayerRecord.h"
#include "services/storage/RoundCredit.h"
#include "services/storage/SavedGameQuota.h"
#include "services/storage/SavedGameRecord.h"
#include "services/storage/ScoreOutcome.h"

namespace services {

class Storage {
 public:
  virtual ~Storage() = default;

  // Players and tokens. Keys and tokens arrive hashed; storage never sees them.
  // A known device key keeps its player; a non-empty name renames him. The
  // player keeps at most maxLiveTokens tokens: the oldest beyond go.
  virtual std::optional<PlayerRecord> SignIn(const std::string& deviceKeyHash, const std::string& playerName,
                                             const std::string& tokenHash, int64_t expiresAtUnix, int64_t nowUnix,
                                             int maxLiveTokens) = 0;
  // Whether a device key has signed in before.
  virtual std::optional<bool> IsKnownDevice(const std::string& deviceKeyHash) = 0;
  // The player a token belongs to; an empty optional inside when the token does
  // not exist or has expired (none outside: the storage failed).
  virtual std::optional<std::optional<int64_t>> PlayerOfToken(const std::string& tokenHash, int64_t nowUnix) = 0;
  // Ends a token (a sign-out); true when it existed.
  virtual std::optional<bool> RevokeToken(const std::string& tokenHash) = 0;

  // Saved games. Open creates an empty game (version 0) when there is none and
  // the player has fewer than quota.maxNames; past it, Result::OverNameQuota and
  // nothing changes. A commit to a name the player lacks is held to the same
  // quota; a conflict's losing version is archived, and the oldest archived
  // versions of that name beyond quota.maxArchivedVersions go.
  virtual std::optional<CommitOutcome> OpenSavedGame(int64_t playerId, const std::string& name,
                                                     const SavedGameQuota& quota, int64_t nowUnix) = 0;
  virtual std::optional<SavedGameRecord> ReadSavedGame(int64_t playerId, const std::string& name) = 0;
  virtual std::optional<CommitOutcome> CommitSavedGame(int64_t playerId, const std::string& name, int64_t baseVersion,
                                                       const std::string& description, int64_t playedTimeSeconds,
                                                       const std::string& data, const SavedGameQuota& quota,
                                                       int64_t nowUnix, bool replacesDamaged) = 0;

  // Achievements: reveal, unlock and increment are idempotent where repeating
  // them means nothing new (a second unlock changes nothing).
  enum class AchievementChange { Reveal, Unlock, Increment };
  // The change on the stored record, the same for every engine: an unlock never
  // goes back, a reveal only lifts a hidden one, steps stop at the int32 maximum;
  // `changed` says whether anything is left to write.
  static void ApplyAchievementChange(AchievementRecord& record, AchievementChange change, int64_t steps) {
    const AchievementRecord before = record;
    switch (change) {
      case AchievementChange::Reveal:
        if (record.state == AchievementRecord::State::Hidden) record.state = AchievementRecord::State::Revealed;
        break;
      case AchievementChange::Unlock: record.state = AchievementRecord::State::Unlocked; break;
      case AchievementChange::Increment:
        record.steps = std::min<int64_t>(record.steps + steps, INT32_MAX);
        if (record.state == AchievementRecord::State::Hidden) record.state = AchievementRecord::State::Revealed;
        break;
    }
    record.changed = record.state != before.state || record.steps != before.steps;
  }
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

  // Round results the room server reported: credits the player the round's
  // leader points (LeaderPointsOfRound with his reported win streak) and raises
  // his score on board to his credited total when that is higher (no board: none). An unknown
  // player gets nothing (knownPlayer false).
  virtual std::optional<RoundCredit> CreditRound(int64_t playerId, int64_t kills, bool won, const std::string& board,
                                                 int64_t nowUnix) = 0;
  // The leader points credited to a player from reported rounds (0 when none).
  virtual std::optional<int64_t> CreditedPoints(int64_t playerId) = 0;

  // The number of saved-game versions set aside by conflicts (for tests and the log).
  virtual std::optional<int64_t> ArchivedVersionCount(int64_t playerId, const std::string& name) = 0;
};

}  // namespace services

// Storage on a PostgreSQL database, for a region whose service processes share
// one store. Several processes may open the same database at once.
//
// A pool of connections serves the worker threads: each call leases one, runs
// as one transaction on it and gives it back. Every write of one player's rows
// first locks that player's row (SELECT ... FOR NO KEY UPDATE), so two processes
// committing the same saved game, crediting the same round or posting the same
// board for one player take turns: the second sees what the first committed,
// and the conflict policy (longest play time, loser archived) holds across
// processes. Ranks are counted in the database, so every process reads the same.
//
// The schema is versioned in schema_version; Open applies the missing steps
// under an advisory lock, so processes starting together migrate it once, and
// refuses a database whose version is newer than this build knows.
#pragma once

#include <libpq-fe.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/storage/Storage.h"

namespace services {

class PgStorage : public Storage {
 public:
  // The newest schema version this build writes.
  static int SchemaVersion();
  // Connects `connections` times to url (a postgresql:// URL or a libpq
  // connection string) and brings the schema up to date; none, with an error
  // line naming the host and the reason (never the password), when it cannot.
  static std::unique_ptr<PgStorage> Open(const std::string& url, int connections);
  ~PgStorage() override;

  std::optional<PlayerRecord> SignIn(const std::string& deviceKeyHash, const std::string& playerName,
                                     const std::string& tokenHash, int64_t expiresAtUnix, int64_t nowUnix,
                                     int maxLiveTokens) override;
  std::optional<bool> IsKnownDevice(const std::string& deviceKeyHash) override;
  std::optional<std::optional<int64_t>> PlayerOfToken(const std::string& tokenHash, int64_t nowUnix) override;
  std::optional<bool> RevokeToken(const std::string& tokenHash) override;
  std::optional<CommitOutcome> OpenSavedGame(int64_t playerId, const std::string& name, const SavedGameQuota& quota,
                                             int64_t nowUnix) override;
  std::optional<SavedGameRecord> ReadSavedGame(int64_t playerId, const std::string& name) override;
  std::optional<CommitOutcome> CommitSavedGame(int64_t playerId, const std::string& name, int64_t baseVersion,
                                               const std::string& description, int64_t playedTimeSeconds,
                                               const std::string& data, const SavedGameQuota& quota, int64_t nowUnix,
                                               bool replacesDamaged) override;
  std::optional<AchievementRecord> UpdateAchievement(int64_t playerId, const std::string& id, AchievementChange change,
                                                     int64_t steps, int64_t nowUnix) override;
  std::optional<std::vector<AchievementRecord>> Achievements(int64_t playerId) override;
  std::optional<ScoreOutcome> PostScore(int64_t playerId, const std::string& board, int64_t score,
                                        int64_t nowUnix) override;
  std::optional<std::vector<LeaderboardEntry>> TopScores(const std::string& board, int count) override;
  std::optional<std::optional<LeaderboardEntry>> RankOf(int64_t playerId, const std::string& board) override;
  std::optional<RoundCredit> CreditRound(int64_t playerId, int64_t kills, bool won, const std::string& board,
                                         int64_t nowUnix) override;
  std::optional<int64_t> CreditedPoints(int64_t playerId) override;
  std::optional<int64_t> ArchivedVersionCount(int64_t playerId, const std::string& name) override;

 private:
  PgStorage() = default;
  // Runs work on a leased connection, inside BEGIN/COMMIT when transaction is
  // set; none when work or the commit failed. A transaction that lost a
  // deadlock or a serialisation check is run again (a few times).
  template <class Result>
  std::optional<Result> Run(bool transaction, const std::function<std::optional<Result>(PGconn*)>& work) {
    std::optional<Result> result;
    const bool ok = RunOnConnection(transaction, [&](PGconn* conn) {
      result = work(conn);
      return result.has_value();
    });
    if (!ok) return std::nullopt;
    return result;
  }
  bool RunOnConnection(bool transaction, const std::function<bool(PGconn*)>& work);
  PGconn* Lease();
  void Release(PGconn* conn);
  bool Migrate();
  // Locks the player's row until the transaction ends: true when he exists.
  static std::optional<bool> LockPlayer(PGconn* conn, int64_t playerId);
  static std::optional<std::optional<SavedGameRecord>> LoadSavedGame(PGconn* conn, int64_t playerId,
                                                                     const std::string& name);
  static bool ArchiveVersion(PGconn* conn, int64_t playerId, const SavedGameRecord& version, const char* reason,
                             int maxKept, int64_t nowUnix);
  static std::optional<bool> HasRoomForName(PGconn* conn, int64_t playerId, int maxNames);
  static std::optional<int64_t> RankOfScore(PGconn* conn, const std::string& board, int64_t playerId);

  std::mutex mutex_;
  std::condition_variable released_;
  std::vector<PGconn*> all_;
  std::vector<PGconn*> idle_;
};

}  // namespace services

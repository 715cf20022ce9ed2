// Storage on one SQLite file in write-ahead-log mode: the embedded default.
//
// Two connections: a writer for every call that changes something, and a reader
// for the pure reads (the token check of every request among them). The writes
// that arrive while one transaction is being flushed share the next one (group
// commit, each in a savepoint of its own), and each is answered only once its
// transaction has committed; the reader, under its own mutex, sees every
// committed write in write-ahead-log mode and never waits for a flush. With synchronous FULL an answered
// commit survives a crash of the process and of the machine; NORMAL keeps it
// across a crash of the process only.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "services/storage/SqliteGroupCommit.h"
#include "services/storage/Storage.h"

namespace services {

class SqliteStorage : public Storage {
 public:
  // Opens (creating it and its tables when missing) the database file; none, with
  // an error line, when it cannot be opened or is not a database of ours.
  static std::unique_ptr<SqliteStorage> Open(const std::filesystem::path& file, bool synchronousFull = true);
  ~SqliteStorage() override;

  std::optional<PlayerRecord> SignIn(const std::string& deviceKeyHash, const std::string& playerName,
                                     const std::string& tokenHash, int64_t expiresAtUnix, int64_t nowUnix,
                                     int maxLiveTokens) override;
  std::optional<bool> IsKnownDevice(const std::string& deviceKeyHash) override;
  std::optional<std::optional<int64_t>> PlayerOfToken(const std::string& tokenHash, int64_t nowUnix) override;
  std::optional<bool> RevokeToken(const std::string& tokenHash) override;
  std::optional<CommitOutcome> OpenSavedGame(int64_t playerId, const std::string& name, const SavedGameQuota& quota,
                                             int64_t nowUnix) override;
  std::optional<SavedGameRecord> ReadSavedGame(int64_t playerId, const std::string& name) override;
  // A commit that replaces a damaged stored copy archives that copy first.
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
  explicit SqliteStorage(sqlite3* db) : db_(db), group_(db) {}
  // One write as part of the next group commit; none when it or the transaction
  // that holds it failed. Only the writes touch db_, and only through here.
  template <class Result>
  std::optional<Result> Write(const std::function<std::optional<Result>()>& work) {
    std::optional<Result> result;
    const bool ok = group_.Run([&] {
      result = work();
      return result.has_value();
    });
    if (!ok) return std::nullopt;
    return result;
  }
  bool Execute(const char* sql);
  bool CreateSchema();
  bool OpenReader(const std::filesystem::path& file);
  static std::optional<SavedGameRecord> LoadSavedGame(sqlite3* db, int64_t playerId, const std::string& name);
  bool ArchiveVersion(int64_t playerId, const SavedGameRecord& version, const char* reason, int maxKept,
                      int64_t nowUnix);
  std::optional<bool> HasRoomForName(int64_t playerId, int maxNames);
  static std::optional<int64_t> RankOfScore(sqlite3* db, const std::string& board, int64_t score, int64_t playerId);

  sqlite3* db_;  // the writer
  SqliteGroupCommit group_;
  sqlite3* reader_ = nullptr;
  std::mutex readMutex_;
};

}  // namespace services

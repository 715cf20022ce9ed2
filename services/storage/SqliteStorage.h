// Storage on one SQLite file in write-ahead-log mode: the embedded default.
//
// One connection serves every thread, one call at a time under a mutex; SQLite
// writes one transaction at a time anyway, and the calls are short. With
// synchronous FULL an answered commit survives a crash of the process and of the
// machine; NORMAL keeps it across a crash of the process only.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <mutex>

#include "services/storage/Storage.h"

namespace services {

class SqliteStorage : public Storage {
 public:
  // Opens (creating it and its tables when missing) the database file; none, with
  // an error line, when it cannot be opened or is not a database of ours.
  static std::unique_ptr<SqliteStorage> Open(const std::filesystem::path& file, bool synchronousFull = true);
  ~SqliteStorage() override;

  std::optional<PlayerRecord> SignIn(const std::string& deviceKeyHash, const std::string& playerName,
                                     const std::string& tokenHash, int64_t expiresAtUnix, int64_t nowUnix) override;
  std::optional<int64_t> PlayerOfToken(const std::string& tokenHash, int64_t nowUnix) override;
  std::optional<SavedGameRecord> OpenSavedGame(int64_t playerId, const std::string& name, int64_t nowUnix) override;
  std::optional<SavedGameRecord> ReadSavedGame(int64_t playerId, const std::string& name) override;
  std::optional<CommitOutcome> CommitSavedGame(int64_t playerId, const std::string& name, int64_t baseVersion,
                                               const std::string& description, int64_t playedTimeSeconds,
                                               const std::string& data, int64_t nowUnix) override;
  std::optional<AchievementRecord> UpdateAchievement(int64_t playerId, const std::string& id, AchievementChange change,
                                                     int64_t steps, int64_t nowUnix) override;
  std::optional<std::vector<AchievementRecord>> Achievements(int64_t playerId) override;
  std::optional<ScoreOutcome> PostScore(int64_t playerId, const std::string& board, int64_t score,
                                        int64_t nowUnix) override;
  std::optional<std::vector<LeaderboardEntry>> TopScores(const std::string& board, int count) override;
  std::optional<std::optional<LeaderboardEntry>> RankOf(int64_t playerId, const std::string& board) override;

  // The number of saved-game versions set aside by conflicts (for tests and the log).
  std::optional<int64_t> ArchivedVersionCount(int64_t playerId, const std::string& name);

 private:
  explicit SqliteStorage(sqlite3* db) : db_(db) {}
  bool Execute(const char* sql);
  bool CreateSchema();
  std::optional<SavedGameRecord> LoadSavedGame(int64_t playerId, const std::string& name);
  bool ArchiveVersion(int64_t playerId, const SavedGameRecord& version, const char* reason, int64_t nowUnix);
  std::optional<int64_t> RankOfScore(const std::string& board, int64_t score, int64_t playerId);

  sqlite3* db_;
  std::mutex mutex_;
};

}  // namespace services

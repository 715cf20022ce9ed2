// The SQLite storage in-process: the conflict policy and the ranks.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "services/storage/SqliteGroupCommit.h"
#include "services/storage/SqliteStorage.h"
#include "tests/support/TestSupport.h"

using namespace services;

namespace {
struct SqliteStore : testing::Test {
  testing_support::TempFolder folder{"vantorq-storage"};
  std::unique_ptr<SqliteStorage> db = SqliteStorage::Open(folder.path() / "s.sqlite");
  int64_t Player(const std::string& key, const std::string& name = "") {
    return db->SignIn(key, name, "token-" + key, 1000, 0, 5)->id;
  }
};
}  // namespace

TEST_F(SqliteStore, CommitsFromAStaleVersionKeepTheLongestPlayTime) {
  ASSERT_TRUE(db);
  const int64_t p = Player("k");
  db->OpenSavedGame(p, "g", SavedGameQuota{}, 0);
  struct Step {
    int64_t base;
    int64_t played;
    const char* data;
    CommitOutcome::Result result;
    const char* stored;
  };
  const Step steps[] = {
      {0, 10, "a", CommitOutcome::Result::Written, "a"},
      {1, 5, "b", CommitOutcome::Result::Written, "b"},  // from the stored version: written even if shorter
      {1, 4, "c", CommitOutcome::Result::KeptStored, "b"},
      {1, 5, "d", CommitOutcome::Result::KeptStored, "b"},  // a tie keeps what is stored
      {0, 6, "e", CommitOutcome::Result::WrittenOverStored, "e"},
      {9, 99, "f", CommitOutcome::Result::BadBaseVersion, "e"},
  };
  for (const Step& s : steps) {
    const auto outcome = db->CommitSavedGame(p, "g", s.base, "", s.played, s.data, SavedGameQuota{}, 0, false);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->result, s.result) << s.data;
    EXPECT_EQ(db->ReadSavedGame(p, "g")->data, s.stored) << s.data;
  }
  EXPECT_EQ(db->ArchivedVersionCount(p, "g"), 3);  // c, d and the replaced b
}

TEST_F(SqliteStore, ACommitThatReplacesADamagedCopyArchivesThatCopy) {
  const int64_t p = Player("k");
  db->OpenSavedGame(p, "g", SavedGameQuota{}, 0);
  ASSERT_EQ(db->CommitSavedGame(p, "g", 0, "", 10, "damaged", SavedGameQuota{}, 0, false)->result,
            CommitOutcome::Result::Written);
  const auto outcome = db->CommitSavedGame(p, "g", 1, "", 11, "local", SavedGameQuota{}, 0, true);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->result, CommitOutcome::Result::Written);
  EXPECT_EQ(db->ReadSavedGame(p, "g")->data, "local");
  EXPECT_EQ(db->ArchivedVersionCount(p, "g"), 1) << "the damaged copy is kept";
}

TEST_F(SqliteStore, RanksOrderByScoreThenByWhoReachedItFirst) {
  const int64_t a = Player("a", "A"), b = Player("b", "B"), c = Player("c", "C");
  db->PostScore(a, "lp", 100, 10);
  db->PostScore(b, "lp", 100, 5);
  db->PostScore(c, "lp", 300, 20);
  const auto top = db->TopScores("lp", 10);
  ASSERT_EQ(top->size(), 3u);
  EXPECT_EQ((*top)[0].playerName, "C");
  EXPECT_EQ((*top)[1].playerName, "B");
  EXPECT_EQ((*top)[2].playerName, "A");
  EXPECT_EQ((*db->RankOf(a, "lp"))->rank, 3);
  EXPECT_FALSE(db->RankOf(a, "other")->has_value());
  EXPECT_EQ(db->PostScore(a, "lp", 50, 30)->best, 100);
}

TEST_F(SqliteStore, ASignInWithoutANameGetsOneAndTokensExpire) {
  const auto player = db->SignIn("key", "", "t1", 100, 0, 5);
  EXPECT_EQ(player->name, "Player " + std::to_string(player->id));
  EXPECT_EQ(db->PlayerOfToken("t1", 99), player->id);
  EXPECT_FALSE(db->PlayerOfToken("t1", 100));
  EXPECT_FALSE(db->PlayerOfToken("unknown", 0));
}

TEST_F(SqliteStore, ADeviceKeepsItsNewestTokensAndARevokedOneEndsAtOnce) {
  int64_t player = 0;
  for (int i = 1; i <= 4; ++i) player = db->SignIn("key", "", "t" + std::to_string(i), 1000, i, 3)->id;
  EXPECT_FALSE(db->PlayerOfToken("t1", 10)) << "the oldest beyond three is revoked";
  for (const char* live : {"t2", "t3", "t4"}) EXPECT_EQ(db->PlayerOfToken(live, 10), player) << live;
  EXPECT_TRUE(*db->IsKnownDevice("key"));
  EXPECT_FALSE(*db->IsKnownDevice("other"));
  EXPECT_TRUE(*db->RevokeToken("t3"));
  EXPECT_FALSE(*db->RevokeToken("t3"));
  EXPECT_FALSE(db->PlayerOfToken("t3", 10));
  EXPECT_EQ(db->PlayerOfToken("t4", 10), player);
  db->SignIn("other", "", "u1", 1000, 5, 3);  // another device's tokens are its own
  EXPECT_EQ(db->PlayerOfToken("t2", 10), player);
}

TEST_F(SqliteStore, PastTheNameQuotaNothingIsAddedAndNothingStoredIsLost) {
  const int64_t p = Player("k");
  const SavedGameQuota quota{2, 10};
  ASSERT_EQ(db->CommitSavedGame(p, "a", 0, "", 1, "first", quota, 0, false)->result, CommitOutcome::Result::Written);
  ASSERT_EQ(db->OpenSavedGame(p, "b", quota, 0)->result, CommitOutcome::Result::Written);
  EXPECT_EQ(db->OpenSavedGame(p, "c", quota, 0)->result, CommitOutcome::Result::OverNameQuota);
  EXPECT_EQ(db->CommitSavedGame(p, "c", 0, "", 1, "third", quota, 0, false)->result,
            CommitOutcome::Result::OverNameQuota);
  EXPECT_FALSE(db->ReadSavedGame(p, "c"));
  // The names within the quota still take commits, and keep what they had.
  EXPECT_EQ(db->ReadSavedGame(p, "a")->data, "first");
  EXPECT_EQ(db->CommitSavedGame(p, "a", 1, "", 2, "second", quota, 0, false)->result, CommitOutcome::Result::Written);
  EXPECT_EQ(db->OpenSavedGame(p, "c", quota, 0)->result, CommitOutcome::Result::OverNameQuota);
  EXPECT_EQ(db->OpenSavedGame(Player("other"), "c", quota, 0)->result, CommitOutcome::Result::Written)
      << "another player's quota is his own";
}

TEST_F(SqliteStore, TheArchiveKeepsTheNewestLosingVersionsUpToTheQuota) {
  const int64_t p = Player("k");
  const SavedGameQuota quota{20, 3};
  db->CommitSavedGame(p, "g", 0, "", 100, "stored", quota, 0, false);
  for (int i = 0; i < 6; ++i)  // stale and shorter: each one loses and is archived
    db->CommitSavedGame(p, "g", 0, "", 1, "lost" + std::to_string(i), quota, i, false);
  EXPECT_EQ(db->ArchivedVersionCount(p, "g"), 3);
  EXPECT_EQ(db->ReadSavedGame(p, "g")->data, "stored");
  sqlite3* raw = nullptr;
  sqlite3_open((folder.path() / "s.sqlite").c_str(), &raw);
  std::string kept;
  sqlite3_exec(
      raw, "SELECT group_concat(CAST(data AS TEXT), ',') FROM (SELECT data FROM saved_game_archive ORDER BY id)",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "";
        return 0;
      },
      &kept, nullptr);
  sqlite3_close(raw);
  EXPECT_EQ(kept, "lost3,lost4,lost5");
}

// Writers from many threads share transactions: each one that succeeds is
// stored, and one that fails is rolled back alone, never with its batch.
TEST(SqliteGroupCommit, EachWriteOfASharedTransactionStandsOrFallsAlone) {
  testing_support::TempFolder folder{"vantorq-group-commit"};
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder.path() / "g.sqlite").c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE t(writer INTEGER, i INTEGER)", nullptr, nullptr, nullptr);
  SqliteGroupCommit group(db);
  constexpr int kWriters = 16, kWrites = 40;
  std::atomic<int> acknowledged{0}, refused{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < kWrites; ++i) {
        const bool fails = i % 10 == 3;  // writes its row, then reports a fault
        const bool ok = group.Run([&] {
          const std::string sql = "INSERT INTO t VALUES(" + std::to_string(w) + "," + std::to_string(i) + ")";
          return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK && !fails;
        });
        (ok ? acknowledged : refused)++;
        EXPECT_EQ(ok, !fails);
      }
    });
  }
  for (auto& writer : writers) writer.join();
  int64_t rows = -1;
  sqlite3_exec(
      db, "SELECT COUNT(*) FROM t WHERE i % 10 != 3",
      [](void* out, int, char** values, char**) {
        *static_cast<int64_t*>(out) = std::atoll(values[0]);
        return 0;
      },
      &rows, nullptr);
  int64_t failedRows = -1;
  sqlite3_exec(
      db, "SELECT COUNT(*) FROM t WHERE i % 10 = 3",
      [](void* out, int, char** values, char**) {
        *static_cast<int64_t*>(out) = std::atoll(values[0]);
        return 0;
      },
      &failedRows, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(rows, acknowledged.load());
  EXPECT_EQ(failedRows, 0);
  EXPECT_EQ(acknowledged + refused, kWriters * kWrites);
}

// The storage engines in-process, SQLite and PostgreSQL through one suite: the
// conflict policy and the ranks; then what only several processes on one
// PostgreSQL database can show.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "services/storage/PgConnection.h"
#include "services/storage/PgStorage.h"
#include "services/storage/SqliteGroupCommit.h"
#include "services/storage/SqliteStorage.h"
#include "tests/support/PostgresServer.h"
#include "tests/support/TestSupport.h"

using namespace services;
using testing_support::PostgresServer;

namespace {
// A token's lookup that worked and found no live token.
const std::optional<std::optional<int64_t>> kNoPlayer{std::optional<int64_t>()};
}  // namespace

namespace {
// Each test opens a fresh store of the engine it is given: a new SQLite file,
// or a new database on the test program's PostgreSQL server.
struct Store : testing::TestWithParam<std::string> {
  testing_support::TempFolder folder{"vantorq-storage"};
  std::string url;
  std::unique_ptr<Storage> db;
  void SetUp() override {
    if (GetParam() == "sqlite") {
      db = SqliteStorage::Open(folder.path() / "s.sqlite");
    } else {
      PostgresServer& server = PostgresServer::Shared();
      if (!server.running()) GTEST_SKIP() << "no PostgreSQL to test on: " << server.why();
      url = server.NewDatabase();
      ASSERT_FALSE(url.empty());
      db = PgStorage::Open(url, 4);
    }
    ASSERT_TRUE(db);
  }
  int64_t Player(const std::string& key, const std::string& name = "") {
    return db->SignIn(key, name, "token-" + key, 1000, 0, 5)->id;
  }
  // The data of the archived versions, oldest first, read past the interface.
  std::string ArchivedData() {
    std::string kept;
    if (GetParam() == "sqlite") {
      sqlite3* raw = nullptr;
      sqlite3_open((folder.path() / "s.sqlite").c_str(), &raw);
      sqlite3_exec(
          raw, "SELECT group_concat(CAST(data AS TEXT), ',') FROM (SELECT data FROM saved_game_archive ORDER BY id)",
          [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            return 0;
          },
          &kept, nullptr);
      sqlite3_close(raw);
    } else {
      PGconn* raw = PQconnectdb(url.c_str());
      const PgResult all =
          PgExec(raw, "SELECT string_agg(convert_from(data, 'UTF8'), ',' ORDER BY id) FROM saved_game_archive");
      if (all.ok() && all.rows() == 1) kept = all.Text(0, 0);
      PQfinish(raw);
    }
    return kept;
  }
};
}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, Store, testing::Values("sqlite", "postgresql"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST_P(Store, CommitsFromAStaleVersionKeepTheLongestPlayTime) {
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

TEST_P(Store, ACommitThatReplacesADamagedCopyArchivesThatCopy) {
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

TEST_P(Store, RanksOrderByScoreThenByWhoReachedItFirst) {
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

TEST_P(Store, ASignInWithoutANameGetsOneAndTokensExpire) {
  const auto player = db->SignIn("key", "", "t1", 100, 0, 5);
  EXPECT_EQ(player->name, "Player " + std::to_string(player->id));
  EXPECT_EQ(db->PlayerOfToken("t1", 99), player->id);
  EXPECT_EQ(db->PlayerOfToken("t1", 100), kNoPlayer);
  EXPECT_EQ(db->PlayerOfToken("unknown", 0), kNoPlayer);
}

TEST_P(Store, ADeviceKeepsItsNewestTokensAndARevokedOneEndsAtOnce) {
  int64_t player = 0;
  for (int i = 1; i <= 4; ++i) player = db->SignIn("key", "", "t" + std::to_string(i), 1000, i, 3)->id;
  EXPECT_EQ(db->PlayerOfToken("t1", 10), kNoPlayer) << "the oldest beyond three is revoked";
  for (const char* live : {"t2", "t3", "t4"}) EXPECT_EQ(db->PlayerOfToken(live, 10), player) << live;
  EXPECT_TRUE(*db->IsKnownDevice("key"));
  EXPECT_FALSE(*db->IsKnownDevice("other"));
  EXPECT_TRUE(*db->RevokeToken("t3"));
  EXPECT_FALSE(*db->RevokeToken("t3"));
  EXPECT_EQ(db->PlayerOfToken("t3", 10), kNoPlayer);
  EXPECT_EQ(db->PlayerOfToken("t4", 10), player);
  db->SignIn("other", "", "u1", 1000, 5, 3);  // another device's tokens are its own
  EXPECT_EQ(db->PlayerOfToken("t2", 10), player);
}

TEST_P(Store, PastTheNameQuotaNothingIsAddedAndNothingStoredIsLost) {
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

TEST_P(Store, TheArchiveKeepsTheNewestLosingVersionsUpToTheQuota) {
  const int64_t p = Player("k");
  const SavedGameQuota quota{20, 3};
  db->CommitSavedGame(p, "g", 0, "", 100, "stored", quota, 0, false);
  for (int i = 0; i < 6; ++i)  // stale and shorter: each one loses and is archived
    db->CommitSavedGame(p, "g", 0, "", 1, "lost" + std::to_string(i), quota, i, false);
  EXPECT_EQ(db->ArchivedVersionCount(p, "g"), 3);
  EXPECT_EQ(db->ReadSavedGame(p, "g")->data, "stored");
  EXPECT_EQ(ArchivedData(), "lost3,lost4,lost5");
}

TEST_P(Store, AchievementsChangeOnlyWhenSomethingIsNewAndRoundsAddUp) {
  const int64_t p = Player("k");
  using Change = Storage::AchievementChange;
  struct Step {
    Change change;
    int64_t steps;
    AchievementRecord::State state;
    int64_t storedSteps;
    bool changed;
  };
  const Step steps[] = {
      {Change::Reveal, 0, AchievementRecord::State::Revealed, 0, true},
      {Change::Reveal, 0, AchievementRecord::State::Revealed, 0, false},
      {Change::Increment, 3, AchievementRecord::State::Revealed, 3, true},
      {Change::Unlock, 0, AchievementRecord::State::Unlocked, 3, true},
      {Change::Unlock, 0, AchievementRecord::State::Unlocked, 3, false},
      {Change::Reveal, 0, AchievementRecord::State::Unlocked, 3, false},  // an unlock never goes back
  };
  for (const Step& s : steps) {
    const auto record = db->UpdateAchievement(p, "a", s.change, s.steps, 0);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->state, s.state);
    EXPECT_EQ(record->steps, s.storedSteps);
    EXPECT_EQ(record->changed, s.changed);
  }
  db->UpdateAchievement(p, "B", Change::Reveal, 0, 0);
  const auto all = db->Achievements(p);
  ASSERT_EQ(all->size(), 2u);
  EXPECT_EQ((*all)[0].id, "B") << "ordered by the bytes of the id";

  EXPECT_EQ(*db->CreditedPoints(p), 0);
  EXPECT_EQ(db->CreditRound(p, 2, true, "lp", 1)->credited, 40 + 100);
  EXPECT_EQ(db->CreditRound(p, 0, true, "lp", 2)->credited, 140 + 300);
  const auto lost = db->CreditRound(p, 1, false, "lp", 3);
  EXPECT_EQ(lost->winStreak, 0);
  EXPECT_EQ(lost->credited, 460);
  EXPECT_EQ(*db->CreditedPoints(p), 460);
  EXPECT_EQ((*db->RankOf(p, "lp"))->score, 460);
  EXPECT_FALSE(db->CreditRound(p + 1000, 5, true, "lp", 4)->knownPlayer);
}

TEST_P(Store, SavedBytesComeBackExactly) {
  const int64_t p = Player("k");
  const std::string bytes("\0\x01\xff\\x00'\"\n", 10);
  ASSERT_EQ(db->CommitSavedGame(p, "g", 0, "d'esc", 7, bytes, SavedGameQuota{}, 5, false)->result,
            CommitOutcome::Result::Written);
  const auto game = db->ReadSavedGame(p, "g");
  EXPECT_EQ(game->data, bytes);
  EXPECT_EQ(game->description, "d'esc");
  EXPECT_EQ(game->playedTimeSeconds, 7);
  EXPECT_EQ(game->version, 1);
}

// Several service processes on one PostgreSQL database: each PgStorage below has
// connections of its own, as a second process would.
namespace {
struct SharedPostgres : testing::Test {
  std::string url;
  void SetUp() override {
    PostgresServer& server = PostgresServer::Shared();
    if (!server.running()) GTEST_SKIP() << "no PostgreSQL to test on: " << server.why();
    url = server.NewDatabase();
    ASSERT_FALSE(url.empty());
  }
};
}  // namespace

TEST_F(SharedPostgres, CommitsOfOnePlayerFromTwoProcessesKeepTheLongestPlayAndArchiveEveryLoser) {
  auto first = PgStorage::Open(url, 4), second = PgStorage::Open(url, 4);
  ASSERT_TRUE(first && second);
  const int64_t p = first->SignIn("k", "", "t", 1000, 0, 5)->id;
  const SavedGameQuota quota{20, 1000};
  ASSERT_EQ(first->OpenSavedGame(p, "g", quota, 0)->current.version, 0);
  // Every commit starts from version 0, as devices that all opened the empty game.
  constexpr int kThreads = 4, kCommits = 10;
  std::atomic<int> overStored{0}, written{0}, kept{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 2 * kThreads; ++t) {
    threads.emplace_back([&, t] {
      Storage& storage = t % 2 ? *second : *first;
      for (int i = 0; i < kCommits; ++i) {
        const int64_t played = 1 + (i * 2 * kThreads + t) * 7919 % 1000;  // distinct for each commit
        const auto outcome =
            storage.CommitSavedGame(p, "g", 0, "", played, "p" + std::to_string(played), quota, 0, false);
        ASSERT_TRUE(outcome);
        using R = CommitOutcome::Result;
        (outcome->result == R::WrittenOverStored ? overStored : outcome->result == R::Written ? written : kept)++;
      }
    });
  }
  int64_t longest = 0;
  for (int t = 0; t < 2 * kThreads; ++t)
    for (int i = 0; i < kCommits; ++i) longest = std::max<int64_t>(longest, 1 + (i * 2 * kThreads + t) * 7919 % 1000);
  for (auto& thread : threads) thread.join();
  const int total = 2 * kThreads * kCommits;
  EXPECT_EQ(written.load(), 1) << "only the first commit met the version it started from";
  EXPECT_EQ(written + overStored + kept, total);
  for (Storage* storage : {static_cast<Storage*>(first.get()), static_cast<Storage*>(second.get())}) {
    const auto stored = storage->ReadSavedGame(p, "g");
    EXPECT_EQ(stored->playedTimeSeconds, longest);
    EXPECT_EQ(stored->data, "p" + std::to_string(longest));
    EXPECT_EQ(stored->version, 1 + overStored.load());
    EXPECT_EQ(storage->ArchivedVersionCount(p, "g"), total - 1) << "every loser is archived, none twice";
  }
}

TEST_F(SharedPostgres, RanksAndCreditsAgreeBetweenProcesses) {
  auto first = PgStorage::Open(url, 4), second = PgStorage::Open(url, 4);
  ASSERT_TRUE(first && second);
  constexpr int kPlayers = 30;
  std::vector<int64_t> ids;
  for (int i = 0; i < kPlayers; ++i)
    ids.push_back(first->SignIn("k" + std::to_string(i), "", "t" + std::to_string(i), 1000, 0, 5)->id);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      Storage& storage = t % 2 ? *second : *first;
      for (int i = 0; i < kPlayers; ++i) {
        storage.PostScore(ids[i], "lp", (i * 37 + t * 11) % 50, t);  // equal scores: who reached it first
        storage.CreditRound(ids[0], 1, false, "", 0);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(*second->CreditedPoints(ids[0]), 4 * kPlayers * 20) << "no credit lost between the processes";
  const auto top = first->TopScores("lp", kPlayers), again = second->TopScores("lp", kPlayers);
  ASSERT_EQ(top->size(), size_t{kPlayers});
  ASSERT_EQ(again->size(), top->size());
  for (size_t i = 0; i < top->size(); ++i) {
    EXPECT_EQ((*top)[i].playerId, (*again)[i].playerId) << i;
    for (Storage* storage : {static_cast<Storage*>(first.get()), static_cast<Storage*>(second.get())})
      EXPECT_EQ((*storage->RankOf((*top)[i].playerId, "lp"))->rank, (*top)[i].rank);
  }
}

TEST_F(SharedPostgres, ProcessesStartingTogetherMigrateOnceAndANewerSchemaIsRefused) {
  std::unique_ptr<PgStorage> opened[4];
  std::vector<std::thread> starts;
  for (auto& storage : opened) starts.emplace_back([&] { storage = PgStorage::Open(url, 1); });
  for (auto& start : starts) start.join();
  for (const auto& storage : opened) EXPECT_TRUE(storage);
  PGconn* raw = PQconnectdb(url.c_str());
  const PgResult versions = PgExec(raw, "SELECT COUNT(*), MAX(version) FROM schema_version");
  ASSERT_TRUE(versions.ok());
  EXPECT_EQ(versions.Int(0, 0), PgStorage::SchemaVersion());
  EXPECT_EQ(versions.Int(0, 1), PgStorage::SchemaVersion());
  // A database a newer build migrated is left alone.
  ASSERT_TRUE(PgExec(raw, "INSERT INTO schema_version(version) VALUES($1)", {PgStorage::SchemaVersion() + 1}).ok());
  PQfinish(raw);
  EXPECT_FALSE(PgStorage::Open(url, 1));
}

TEST_F(SharedPostgres, AConnectionTheDatabaseEndedIsMadeAgainAtTheNextCall) {
  auto storage = PgStorage::Open(url, 1);
  ASSERT_TRUE(storage);
  const int64_t p = storage->SignIn("k", "", "t", 1000, 0, 5)->id;
  PGconn* raw = PQconnectdb(url.c_str());
  auto endTheOthers = [&] {
    ASSERT_TRUE(PgExec(raw,
                       "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
                       "AND pid <> pg_backend_pid()")
                    .ok());
  };
  endTheOthers();
  EXPECT_EQ(storage->PlayerOfToken("t", 10), p) << "a read";
  endTheOthers();
  EXPECT_EQ(storage->PostScore(p, "lp", 5, 1)->rank, 1) << "a transaction";
  PQfinish(raw);
}

TEST(PgStorage, ABadUrlOrADatabaseThatDoesNotAnswerFailsTheOpen) {
  const int closedPort = testing_support::FreeUdpPort();  // nothing listens on TCP there
  for (const std::string& url : std::vector<std::string>{
           "postgresql://[bad", "postgresql://127.0.0.1:" + std::to_string(closedPort) + "/x", "not a url = at all"})
    EXPECT_FALSE(PgStorage::Open(url, 1)) << url;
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

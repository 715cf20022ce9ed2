// The SQLite storage in-process: the conflict policy and the ranks.
#include <gtest/gtest.h>

#include "services/storage/SqliteStorage.h"
#include "tests/support/TestSupport.h"

using namespace services;

namespace {
struct SqliteStore : testing::Test {
  testing_support::TempFolder folder{"vantorq-storage"};
  std::unique_ptr<SqliteStorage> db = SqliteStorage::Open(folder.path() / "s.sqlite");
  int64_t Player(const std::string& key, const std::string& name = "") {
    return db->SignIn(key, name, "token-" + key, 1000, 0)->id;
  }
};
}  // namespace

TEST_F(SqliteStore, CommitsFromAStaleVersionKeepTheLongestPlayTime) {
  ASSERT_TRUE(db);
  const int64_t p = Player("k");
  db->OpenSavedGame(p, "g", 0);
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
    const auto outcome = db->CommitSavedGame(p, "g", s.base, "", s.played, s.data, 0, false);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->result, s.result) << s.data;
    EXPECT_EQ(db->ReadSavedGame(p, "g")->data, s.stored) << s.data;
  }
  EXPECT_EQ(db->ArchivedVersionCount(p, "g"), 3);  // c, d and the replaced b
}

TEST_F(SqliteStore, ACommitThatReplacesADamagedCopyArchivesThatCopy) {
  const int64_t p = Player("k");
  db->OpenSavedGame(p, "g", 0);
  ASSERT_EQ(db->CommitSavedGame(p, "g", 0, "", 10, "damaged", 0, false)->result, CommitOutcome::Result::Written);
  const auto outcome = db->CommitSavedGame(p, "g", 1, "", 11, "local", 0, true);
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
  const auto player = db->SignIn("key", "", "t1", 100, 0);
  EXPECT_EQ(player->name, "Player " + std::to_string(player->id));
  EXPECT_EQ(db->PlayerOfToken("t1", 99), player->id);
  EXPECT_FALSE(db->PlayerOfToken("t1", 100));
  EXPECT_FALSE(db->PlayerOfToken("unknown", 0));
}

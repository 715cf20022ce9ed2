// The round state machine over a loopback room: time-outs, kill limits, the arms
// race, the post-round phase and the new round, the master's repairs and hand-over.
#include "MatchRoom.h"
#include "tests/support/RoomControllerProbe.h"

using keys::kDeaths;
using keys::kKills;
using keys::kTeam;

namespace {
int RoomInt(const MatchPeer& peer, const char* key) {
  return peer.client->currentRoom()->customProperties().GetInt(key).value_or(-99);
}
}  // namespace

using Rounds = MatchRoom;

TEST_F(Rounds, ATeamTimeOutIsWonByScoreOrDrawn) {
  struct Case {
    int scoreA, scoreB, status;
  };
  for (const Case c : {Case{2, 1, 1}, Case{0, 3, 2}, Case{4, 4, 3}}) {
    peers.clear();
    MatchPeer& master = Join("A" + std::to_string(c.status), Settings("TDM", 8.0f));
    MatchPeer& other = Join("B" + std::to_string(c.status), Settings("TDM", 8.0f));
    master.client->currentRoom()->SetCustomProperties({{keys::kTeamAScore, c.scoreA}, {keys::kTeamBScore, c.scoreB}});
    ASSERT_TRUE(RunUntil([&] { return other.rc->round().currentGameStatus != RoundStatus::Running; }, 12.0));
    EXPECT_EQ(ToWire(other.rc->round().currentGameStatus), c.status);
    EXPECT_EQ(ToWire(master.rc->round().currentGameStatus), c.status);
    EXPECT_EQ(other.rc->round().winningPlayer, nullptr);
  }
}

TEST_F(Rounds, TheRoundClockCountsDownFromTheRoundDuration) {
  MatchPeer& master = Join("A", Settings("TDM", 300.0f));
  ASSERT_TRUE(RunUntil([&] { return master.rc->round().currentRoundTime > 299.0f; }));
  EXPECT_EQ(master.rc->round().roundTimeString, "05:00");
  RunFor(1.05);
  EXPECT_EQ(master.rc->round().roundTimeString, "04:59");
}

TEST_F(Rounds, TheFreeForAllKillLimitEndsTheRoundOnlyAfterFifteenSeconds) {
  MatchPeer& master = Join("A", Settings("FFA", 300.0f, 25));
  MatchPeer& other = Join("B", Settings("FFA", 300.0f, 25));
  EXPECT_EQ(master.rc->round().currentKillLimit, 25);
  master.local()->SetCustomProperties({{kTeam, 1}});
  other.local()->SetCustomProperties({{kTeam, 1}});
  RunFor(0.5);
  MasterWrites(master, other, {{kKills, 25}});
  RunFor(1.0);
  EXPECT_EQ(master.rc->round().currentGameStatus, RoundStatus::Running) << "too early in the round";
  RunFor(15.0);
  EXPECT_EQ(master.rc->round().currentGameStatus, RoundStatus::Running) << "nothing changed since";
  MasterWrites(master, master, {{keys::kPing, 10}});  // the next property change decides
  ASSERT_TRUE(RunUntil([&] { return other.rc->round().currentGameStatus == RoundStatus::Decided; }));
  ASSERT_NE(other.rc->round().winningPlayer, nullptr);
  EXPECT_EQ(other.rc->round().winningPlayer->nickname(), "B");
  EXPECT_TRUE(other.rc->round().winningPlayer->isLocal());
}

TEST_F(Rounds, ATeamArmsRaceWithBothTeamsAtSeventeenIsWonByTeamOne) {
  RoomSettings settings = Settings("TDM");
  settings.isArms = true;
  MatchPeer& master = Join("A", settings);
  MatchPeer& other = Join("B", settings);
  EXPECT_EQ(master.rc->round().roundTimeString, "1/9");
  master.local()->SetCustomProperties({{kTeam, 2}});
  other.local()->SetCustomProperties({{kTeam, 1}});
  RunFor(0.5);
  master.local()->SetCustomProperties({{kKills, 17}});
  MasterWrites(master, other, {{kKills, 17}});
  ASSERT_TRUE(RunUntil([&] { return other.rc->round().currentGameStatus != RoundStatus::Running; }));
  EXPECT_EQ(other.rc->round().currentGameStatus, RoundStatus::TeamOneWon);
  EXPECT_EQ(other.rc->round().roundTimeString, "1/9");
  const float endedAt = static_cast<float>(clock.NowSeconds());
  ASSERT_TRUE(RunUntil([&] { return other.rc->round().currentGameStatus == RoundStatus::Running; }, 20.0));
  EXPECT_NEAR(static_cast<float>(clock.NowSeconds()) - endedAt, 14.0f, 0.5f);
}

TEST_F(Rounds, AfterTheResultPhaseTheNewRoundResetsScoresKillsAndDeaths) {
  MatchPeer& master = Join("A", Settings("TDM", 6.0f));
  MatchPeer& other = Join("B", Settings("TDM", 6.0f));
  master.client->currentRoom()->SetCustomProperties({{keys::kTeamAScore, 3}});
  MasterWrites(master, other, {{kKills, 4}, {kDeaths, 2}});
  ASSERT_TRUE(RunUntil([&] { return other.rc->round().currentGameStatus == RoundStatus::TeamOneWon; }, 10.0));
  RunFor(13.0);
  EXPECT_EQ(other.rc->round().currentGameStatus, RoundStatus::TeamOneWon) << "the result phase lasts about 14 seconds";
  ASSERT_TRUE(RunUntil([&] { return other.rc->round().currentGameStatus == RoundStatus::Running; }, 3.0));
  RunFor(0.5);
  EXPECT_EQ(RoomInt(other, keys::kTeamAScore), 0);
  EXPECT_EQ(other.Prop(kKills), 0);
  EXPECT_EQ(other.Prop(kDeaths), 0);
  EXPECT_GT(other.rc->round().currentRoundTime, 5.0f);
}

TEST_F(Rounds, AMissingReferenceTimeIsRepairedByTheMaster) {
  MatchPeer& master = Join("A", Settings("TDM"));
  RoomControllerProbe::ReferenceTime(*master.rc) = 0.0f;
  RunFor(0.1);
  EXPECT_TRUE(log.Contains("Reference time missing, setting it again"));
  EXPECT_GT(master.client->currentRoom()->customProperties().GetFloat(keys::kReferenceTime).value_or(0.0f), 1.0f);
  EXPECT_EQ(master.rc->round().currentGameStatus, RoundStatus::Running);
}

TEST_F(Rounds, AMasterWithBadPingHandsOverAtMostOnceInTenSeconds) {
  MatchPeer& a = Join("A", Settings("TDM"));
  MatchPeer& b = Join("B", Settings("TDM"));
  // The ping is measured again every 3.5 s; hold both at a bad value.
  const auto badPing = [&] {
    RoomControllerProbe::MyPing(*a.rc) = 1500;
    RoomControllerProbe::MyPing(*b.rc) = 1500;
  };
  badPing();
  const double start = clock.NowSeconds();
  ASSERT_TRUE(RunUntil(
      [&] {
        badPing();
        return b.client->isMasterClient();
      },
      2.0));
  ASSERT_TRUE(RunUntil(
      [&] {
        badPing();
        return a.client->isMasterClient();
      },
      2.0))
      << "B hands it straight back";
  ASSERT_TRUE(RunUntil(
      [&] {
        badPing();
        return b.client->isMasterClient();
      },
      12.0));
  EXPECT_GE(clock.NowSeconds() - start, 10.0) << "A may hand over again only 10 s after its first hand-over";
}

TEST_F(Rounds, TheMasterEndsATeamArmsRaceRoundOnceWhenChangesArriveBeforeItsStatusComesBack) {
  RoomSettings settings = Settings("TDM");
  settings.isArms = true;
  MatchPeer& master = Join("A", settings);
  MatchPeer& other = Join("B", settings);
  master.local()->SetCustomProperties({{kTeam, 2}});
  other.local()->SetCustomProperties({{kTeam, 1}});
  RunFor(0.5);
  MasterWrites(master, other, {{kKills, 17}});
  Step();
  MasterWrites(master, other, {{keys::kPing, 30}});  // reaches the master before its own status write returns
  Step();
  MasterWrites(master, other, {{keys::kPing, 31}});
  ASSERT_TRUE(RunUntil([&] { return other.rc->round().currentGameStatus != RoundStatus::Running; }));
  const float endedAt = RoomControllerProbe::ReferenceTime(*other.rc);
  RunFor(1.0);
  EXPECT_EQ(other.rc->round().currentGameStatus, RoundStatus::TeamOneWon);
  EXPECT_EQ(RoomControllerProbe::ReferenceTime(*other.rc), endedAt) << "the end was stamped once";
  EXPECT_EQ(log.Count("Round status: running -> team 1 won"), 2) << "once on each client";
}

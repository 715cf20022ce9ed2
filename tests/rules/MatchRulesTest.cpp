// The match controller's rules without an engine: round decisions, the round
// status and hit direction types, the spawn choice, the arms-race ladder, the
// kill feed and the cash table.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "rules/ArmsRaceLadder.h"
#include "rules/GameMode.h"
#include "rules/GameSettings.h"
#include "rules/HitDirection.h"
#include "rules/KillFeed.h"
#include "rules/MatchCash.h"
#include "rules/RoundRules.h"
#include "rules/RoundStatus.h"
#include "rules/SpawnChoice.h"
#include "rules/WinReward.h"

TEST(RoundRules, ATimeOutEndsByTeamScoreInTeamModeAndIsDecidedInFreeForAll) {
  struct Case {
    bool teamMode;
    int scoreA, scoreB;
    RoundStatus status;
  };
  for (const Case c : {Case{true, 2, 1, RoundStatus::TeamOneWon}, Case{true, 0, 3, RoundStatus::TeamTwoWon},
                       Case{true, 4, 4, RoundStatus::Decided}, Case{false, 9, 1, RoundStatus::Decided}}) {
    EXPECT_EQ(RoundRules::TimeOutStatus(c.teamMode, c.scoreA, c.scoreB), c.status) << c.scoreA << ":" << c.scoreB;
  }
}

TEST(RoundRules, ARoundTimesOutBelowOneSecondOnlyOnceTheClocksAreKnown) {
  struct Case {
    float left, netTime, reference;
    bool timeOut;
  };
  for (const Case c :
       {Case{0.9f, 500.0f, 200.0f, true}, Case{1.0f, 500.0f, 200.0f, false}, Case{-3.0f, 500.0f, 200.0f, true},
        Case{0.5f, 0.0f, 200.0f, false}, Case{0.5f, 500.0f, 0.0f, false}}) {
    EXPECT_EQ(RoundRules::IsTimeOut(c.left, c.netTime, c.reference), c.timeOut) << c.left << " " << c.reference;
  }
  EXPECT_EQ(RoundRules::RoundSecondsLeft(false, 300.0f, 12.5f), 287.5f);
  EXPECT_EQ(RoundRules::RoundSecondsLeft(true, 300.0f, 1e6f), 1000.0f) << "an arms race never times out";
  EXPECT_FALSE(RoundRules::NextRoundDue(RoundRules::PostRoundSecondsLeft(14.0f)));
  EXPECT_TRUE(RoundRules::NextRoundDue(RoundRules::PostRoundSecondsLeft(14.1f)));
}

TEST(RoundRules, TheKillLimitCountsOnlyAfterFifteenSecondsAndOnlyWhenTheRoomHasOne) {
  struct Case {
    float into;
    int kills, limit;
    bool reached;
  };
  for (const Case c : {Case{15.1f, 25, 25, true}, Case{15.1f, 24, 25, false}, Case{15.0f, 30, 25, false},
                       Case{200.0f, 17, 17, true}, Case{200.0f, 0, -1, false}, Case{200.0f, 3, 0, false}}) {
    EXPECT_EQ(RoundRules::KillLimitReached(c.into, c.kills, c.limit), c.reached)
        << c.into << " s, " << c.kills << " of " << c.limit;
  }
}

TEST(RoundRules, ATeamArmsRaceIsWonByTheFirstTeamWithSeventeenKillsTeamOneFirst) {
  using Kills = std::vector<int>;
  struct Case {
    Kills a, b;
    std::optional<RoundStatus> result;
  };
  const Case cases[] = {{{3, 16}, {16}, std::nullopt},
                        {{2, 17}, {1}, RoundStatus::TeamOneWon},
                        {{5}, {18, 0}, RoundStatus::TeamTwoWon},
                        {{17}, {17}, RoundStatus::TeamOneWon},
                        {{}, {}, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(RoundRules::TeamArmsRaceResult(c.a, c.b, 17), c.result);
}

TEST(RoundStatus, WireValuesNamesAndTheWinningTeam) {
  struct Case {
    int wire;
    RoundStatus status;
    const char* name;
    int winningTeam;
  };
  for (const Case c :
       {Case{0, RoundStatus::Running, "running", 0}, Case{1, RoundStatus::TeamOneWon, "team 1 won", 1},
        Case{2, RoundStatus::TeamTwoWon, "team 2 won", 2}, Case{3, RoundStatus::Decided, "decided", 0}}) {
    EXPECT_EQ(RoundStatusFromWire(c.wire), c.status);
    EXPECT_EQ(ToWire(c.status), c.wire);
    EXPECT_STREQ(ToString(c.status), c.name);
    EXPECT_EQ(WinningTeamOf(c.status), c.winningTeam);
    EXPECT_EQ(IsRoundOver(c.status), c.wire != 0);
  }
  EXPECT_EQ(RoundStatusFromWire(4), std::nullopt);
  EXPECT_EQ(RoundStatusFromWire(-1), std::nullopt);
}

TEST(WinReward, TheFreeForAllWinnerOrTheTeamNamedByTheStatusWins) {
  struct Case {
    bool localWinner;
    int ourTeam;
    RoundStatus status;
    bool won;
  };
  for (const Case c : {Case{true, 1, RoundStatus::Decided, true}, Case{false, 1, RoundStatus::Decided, false},
                       Case{false, 1, RoundStatus::TeamOneWon, true}, Case{false, 2, RoundStatus::TeamOneWon, false},
                       Case{false, 2, RoundStatus::TeamTwoWon, true}, Case{false, 0, RoundStatus::TeamTwoWon, false}}) {
    EXPECT_EQ(WinReward::IsWin(c.localWinner, c.ourTeam, c.status), c.won) << c.ourTeam << " " << ToString(c.status);
  }
}

TEST(GameMode, OnlyTeamDeathmatchIsATeamMode) {
  EXPECT_TRUE(GameMode::IsTeamMode(GameMode::kTeamDeathmatch));
  EXPECT_FALSE(GameMode::IsTeamMode(GameMode::kFreeForAll));
  EXPECT_FALSE(GameMode::IsTeamMode(""));
  EXPECT_EQ(GameMode::kTeamDeathmatch, "TDM");
  EXPECT_EQ(GameMode::kFreeForAll, "FFA");
}

TEST(GameMode, EachSpellingIsExactlyOneModeAndTheSelectorListsTeamsFirst) {
  const struct {
    std::string_view spelling;
    bool team, freeForAll, known;
  } cases[] = {{"TDM", true, false, true},   {"FFA", false, true, true},   {"", false, false, false},
               {"ffa", false, false, false}, {"tdm", false, false, false}, {"FFA ", false, false, false},
               {"CTF", false, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(GameMode::IsTeamMode(c.spelling), c.team) << c.spelling;
    EXPECT_EQ(GameMode::IsFreeForAll(c.spelling), c.freeForAll) << c.spelling;
    EXPECT_EQ(GameMode::IsKnown(c.spelling), c.known) << c.spelling;
  }
  // The lobby stores the selector's index: team deathmatch is 0, free-for-all 1.
  ASSERT_EQ(GameMode::kAll.size(), 2u);
  EXPECT_EQ(GameMode::kAll[0], "TDM");
  EXPECT_EQ(GameMode::kAll[1], "FFA");
}

TEST(HitDirection, TheSideOfAHitPointAndTheWireValues) {
  struct Case {
    float x, z;
    HitDirection direction;
  };
  for (const Case c : {Case{0.0f, 0.3f, HitDirection::Front}, Case{0.13f, -0.3f, HitDirection::Back},
                       Case{-0.5f, 0.3f, HitDirection::Left}, Case{0.2f, -1.0f, HitDirection::Right},
                       Case{-0.14f, 0.3f, HitDirection::Undetermined}, Case{0.14f, 0.3f, HitDirection::Undetermined}}) {
    EXPECT_EQ(HitDirectionOf(c.x, c.z), c.direction) << c.x << ", " << c.z;
  }
  for (int wire = -1; wire <= 4; ++wire) EXPECT_EQ(ToWire(HitDirectionFromWire(wire)), wire);
  EXPECT_EQ(HitDirectionFromWire(7), HitDirection::Undetermined);
  EXPECT_EQ(HitDirectionFromWire(-2), HitDirection::Undetermined);
}

namespace {
// A random source that plays back a script of draws (each clamped into its range).
struct ScriptedRandom {
  explicit ScriptedRandom(std::vector<int> script) : draws(std::move(script)) {}
  std::vector<int> draws;
  size_t next = 0;
  std::vector<std::pair<int, int>> ranges;  // the ranges asked for, in order
  int operator()(int min, int max) {
    ranges.emplace_back(min, max);
    const int value = next < draws.size() ? draws[next++] : min;
    return max <= min ? min : std::clamp(value, min, max - 1);
  }
};
}  // namespace

TEST(SpawnChoice, TheShuffleSwapsEachDrawWithTheShrinkingEnd) {
  std::vector<int> list = {0, 1, 2, 3};
  ScriptedRandom script{{0, 0, 0}};
  SpawnChoice::Shuffle(list, std::ref(script));
  // n = 4: swap 0 and 3; n = 3: swap 0 and 2; n = 2: swap 0 and 1.
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(script.ranges, (std::vector<std::pair<int, int>>{{0, 4}, {0, 3}, {0, 2}}));
}

TEST(SpawnChoice, ARespawnTakesTheFirstFreeShuffledPointAndFallsBackWhenAllAreTaken) {
  std::vector<int> teamA = {10, 11, 12};
  std::vector<int> teamB = {20, 21};
  const auto occupiedBy = [](std::vector<int> taken) {
    return [taken](const int& point) { return std::find(taken.begin(), taken.end(), point) != taken.end(); };
  };
  // Team mode: the team's own list is shuffled in place.
  std::vector<int> own = teamA;
  ScriptedRandom script{{2, 0}};
  const std::optional<int> free =
      SpawnChoice::Choose<int>(own, teamA, teamB, true, false, std::ref(script), occupiedBy({12}));
  // n = 3, k = 2: no change; n = 2, k = 0: swap 0 and 1 -> {11, 10, 12}.
  EXPECT_EQ(own, (std::vector<int>{11, 10, 12}));
  EXPECT_EQ(free, 11);

  ScriptedRandom fallback{{0, 0, 1}};
  const std::optional<int> taken =
      SpawnChoice::Choose<int>(own, teamA, teamB, true, false, std::ref(fallback), occupiedBy({10, 11, 12}));
  // The shuffle makes {10, 12, 11}; every point is taken, so draw 1 of the own list.
  EXPECT_EQ(own, (std::vector<int>{10, 12, 11}));
  EXPECT_EQ(taken, 12);

  // Free-for-all: both lists once each, and a point in both lists counts once.
  EXPECT_EQ(SpawnChoice::FreeForAllCandidates<int>({1, 2, 3}, {3, 4}), (std::vector<int>{1, 2, 3, 4}));
  // Five candidates, shuffled by draws of 0 to {11, 12, 20, 21, 10}.
  ScriptedRandom ffa{{0, 0, 0, 0}};
  EXPECT_EQ(SpawnChoice::Choose<int>(own, teamA, teamB, false, false, std::ref(ffa), occupiedBy({})), 11);
}

TEST(SpawnChoice, TheFreeForAllFallbackFoldsTheDrawAndNeverReachesTheLastPoint) {
  struct Case {
    size_t points;
    int draw;
    size_t index;
  };
  // a = 8: r in [-6, 6), k = |r|.
  for (const Case c : {Case{8, -6, 6}, Case{8, 5, 5}, Case{8, 0, 0}, Case{8, -1, 1}, Case{2, 0, 0}, Case{1, 0, 0}}) {
    ScriptedRandom script{{c.draw}};
    EXPECT_EQ(SpawnChoice::FallbackIndex(false, 0, c.points, std::ref(script)), c.index) << c.points << " " << c.draw;
  }
  EXPECT_EQ(SpawnChoice::FallbackIndex(false, 0, 0, [](int, int) { return 0; }), std::nullopt);
  EXPECT_EQ(SpawnChoice::FallbackIndex(true, 0, 5, [](int, int) { return 0; }), std::nullopt);

  // Over many seeded draws: inner points twice as often as the first, never the last.
  engine::Random random(7);
  std::map<size_t, int> draws;
  for (int i = 0; i < 6000; ++i) {
    ++draws[*SpawnChoice::FallbackIndex(false, 0, 8, [&](int min, int max) { return random.Range(min, max); })];
  }
  EXPECT_EQ(draws.count(7), 0u);
  EXPECT_NEAR(draws[3] / static_cast<double>(draws[0]), 2.0, 0.4);
  EXPECT_NEAR(draws[3] / static_cast<double>(draws[6]), 2.0, 0.4);
}

TEST(ArmsRaceLadder, EverySecondKillStepsThroughSevenPrimariesThePistolAndTheMeleeWeapon) {
  using Weapon = ArmsRaceLadder::Weapon;
  ArmsRaceLadder ladder;
  EXPECT_EQ(ladder.PositionText(), "1/9");
  std::vector<int> positions;
  std::vector<Weapon> weapons;
  for (int kill = 1; kill <= 17; ++kill) {
    weapons.push_back(ladder.AfterKill());
    positions.push_back(ladder.currentWeapon);
  }
  EXPECT_EQ(positions, (std::vector<int>{1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9}));
  const std::vector<Weapon> expected = {
      Weapon::None, Weapon::Primary,   Weapon::None, Weapon::Primary, Weapon::None, Weapon::Primary,
      Weapon::None, Weapon::Primary,   Weapon::None, Weapon::Primary, Weapon::None, Weapon::Primary,
      Weapon::None, Weapon::Secondary, Weapon::None, Weapon::Special, Weapon::None};
  EXPECT_EQ(weapons, expected);
  EXPECT_EQ(ladder.selectedPrimary, 6);
  EXPECT_EQ(ladder.stepArms, 2);
  EXPECT_EQ(ladder.PositionText(), "9/9");
  ladder.AfterKill();
  ladder.AfterKill();
  EXPECT_EQ(ladder.stepArms, 3);
  EXPECT_EQ(ladder.currentWeapon, 9) << "the last stage changes nothing further";
}

TEST(KillFeed, LinesTakeTheirColoursAndTheFeedKeepsTheNewestWithinTheLimit) {
  std::vector<ActionReport> feed;
  for (int i = 0; i < 6; ++i) {
    std::string name = "p";
    name += std::to_string(i);
    KillFeed::Append(feed, KillFeed::MakeLine(name, "m", "v", 2, 1), 5);
  }
  ASSERT_EQ(feed.size(), 5u);
  EXPECT_EQ(feed.front().leftText, "p1");
  EXPECT_EQ(feed.back().leftTextColor, GameSettings::teamBColor);
  EXPECT_EQ(feed.back().rightTextColor, GameSettings::teamAColor);
  EXPECT_EQ(feed.back().timer, 15.0f);
  EXPECT_EQ(KillFeed::ColorOfReference(0), GameSettings::HUDColor);
  EXPECT_EQ(KillFeed::ColorOfReference(7), GameSettings::HUDColor);
}

TEST(KillFeed, ALineLivesFifteenSecondsOfStepsAndGoesAtTheStepAfter) {
  std::vector<ActionReport> feed;
  KillFeed::Append(feed, KillFeed::MakeLine("", "a", "", 0, 0), 5);
  feed.back().timer = 0.03f;
  KillFeed::Append(feed, KillFeed::MakeLine("", "b", "", 0, 0), 5);
  EXPECT_FALSE(KillFeed::Age(feed, 0.02f));
  EXPECT_FALSE(KillFeed::Age(feed, 0.02f)) << "a at -0.01 s goes at the next step";
  EXPECT_TRUE(KillFeed::Age(feed, 0.02f));
  ASSERT_EQ(feed.size(), 1u);
  EXPECT_EQ(feed.front().middleText, "b");
}

TEST(KillFeed, TheTextsOfTeamChoicesRoomChangesAndKills) {
  EXPECT_EQ(KillFeed::TeamName(1), "Team Black");
  EXPECT_EQ(KillFeed::TeamName(2), "Team Blue");
  EXPECT_EQ(KillFeed::TeamName(0), "Spectators");
  EXPECT_EQ(KillFeed::JoinedTeamText("Ann"), "Ann joined");
  EXPECT_EQ(KillFeed::JoinedRoomText("Ann"), "Ann joined room");
  EXPECT_EQ(KillFeed::LeftRoomText("Ann"), "Ann left room");
  EXPECT_EQ(KillFeed::WeaponText("AK-47", false), "[AK-47]");
  EXPECT_EQ(KillFeed::WeaponText("AK-47", true), "[AK-47] -> Headshot");
}

TEST(MatchCash, TheKillTableTheStartMoneyAndTheMaskedArithmetic) {
  struct Case {
    int bodyPart;
    bool pays;
    int cash, points;
    bool kill;
    const char* text;
  };
  for (const Case c :
       {Case{0, true, 400, 20, true, "400"}, Case{1, true, 300, 20, true, "300"}, Case{2, true, 300, 20, true, "300"},
        Case{-1, true, 0, 0, false, "0"}, Case{-2, false, 0, 0, false, ""}}) {
    const auto pay = MatchCash::KillPayFor(c.bodyPart);
    ASSERT_EQ(pay.has_value(), c.pays) << c.bodyPart;
    if (!pay) continue;
    EXPECT_EQ(pay->cash, c.cash) << c.bodyPart;
    EXPECT_EQ(pay->leaderPoints, c.points) << c.bodyPart;
    EXPECT_EQ(pay->countsAsKill, c.kill) << c.bodyPart;
    EXPECT_EQ(pay->text, c.text) << c.bodyPart;
  }
  EXPECT_EQ(MatchCash::StartMoney(-1, 500), 300);
  EXPECT_EQ(MatchCash::StartMoney(0, 500), 300) << "a leader-point bonus adds no cash";
  EXPECT_EQ(MatchCash::StartMoney(1, 500), 800);
  EXPECT_FALSE(MatchCash::CanRefill(99));
  EXPECT_TRUE(MatchCash::CanRefill(100));

  const int stored = GameSettings::MaskAmount(300);
  EXPECT_EQ(GameSettings::UnmaskAmount(MatchCash::Earn(stored, 400)), 700);
  EXPECT_EQ(GameSettings::UnmaskAmount(MatchCash::Spend(stored, 100)), 200);
}

TEST(MatchCash, TheColoursApproachTheirTargetByTheFractionOfTheDistance) {
  const engine::Color from{0.0f, 1.0f, 0.0f, 1.0f};
  const engine::Color to{1.0f, 0.0f, 0.0f, 0.0f};
  const engine::Color half = MatchCash::Approach(from, to, 0.5f);
  EXPECT_EQ(half, (engine::Color{0.5f, 0.5f, 0.0f, 0.5f}));
  EXPECT_FLOAT_EQ(MatchCash::Length(engine::Color{0.0f, 0.0f, 3.0f, 4.0f}), 5.0f);
  EXPECT_TRUE(MatchCash::ColorsSettled(from, engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_FALSE(MatchCash::ColorsSettled(from, to));
}

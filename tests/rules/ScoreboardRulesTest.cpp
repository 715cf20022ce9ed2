// The scoreboard's decisions and texts, and the stacking of name labels, by tables.
#include <gtest/gtest.h>

#include "rules/LabelStacking.h"
#include "rules/ScoreboardRules.h"

TEST(ScoreboardRules, APlayerJoinsOnlyTheSmallerTeamOrEitherWhenLevelAndTeamless) {
  struct Case {
    int wanted, local, respawn, a, b;
    bool usable;
  };
  const Case cases[] = {
      {1, 0, -1, 3, 2, false},                           // team 1 is larger
      {2, 0, -1, 3, 2, true},                            // team 2 is smaller
      {1, 0, -1, 2, 2, true},                            // level, no team yet
      {2, 0, -1, 2, 2, true},  {2, 1, -1, 2, 2, false},  // level, but already in team 1
      {2, 1, -1, 3, 2, true},                            // in team 1, team 2 smaller
      {1, 1, -1, 1, 5, false},                           // already in the team
      {2, 0, 3, 3, 2, false},                            // the respawn countdown runs
      {1, 2, -1, 0, 1, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScoreboardRules::CanJoinTeam(c.wanted, c.local, c.respawn, c.a, c.b), c.usable)
        << "team " << c.wanted << " from " << c.local << " at " << c.a << ":" << c.b << " respawn " << c.respawn;
  }
  EXPECT_TRUE(ScoreboardRules::CanJoinFight(0, -1));
  EXPECT_FALSE(ScoreboardRules::CanJoinFight(1, -1));
  EXPECT_FALSE(ScoreboardRules::CanJoinFight(0, 4));
  EXPECT_TRUE(ScoreboardRules::CanSpectate(2, -1));
  EXPECT_FALSE(ScoreboardRules::CanSpectate(0, -1));
  EXPECT_FALSE(ScoreboardRules::CanSpectate(1, 2));
}

TEST(ScoreboardRules, TitlesCycleThroughNoTitleBetweenTheLastAndTheFirst) {
  // Two owned titles, forward from the start: first, second, none, first again.
  int cursor = -1;
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) seen.push_back(cursor = ScoreboardRules::StepTitle(cursor, +1, 2));
  EXPECT_EQ(seen, (std::vector<int>{0, 1, -1, 0}));
  EXPECT_EQ(ScoreboardRules::StepTitle(-1, -1, 2), 1);
  EXPECT_EQ(ScoreboardRules::StepTitle(0, -1, 2), -1);
  EXPECT_EQ(ScoreboardRules::StepTitle(1, +1, 0), -1) << "no titles owned";
}

TEST(ScoreboardRules, TextsOfRowsRoomAndHeaders) {
  EXPECT_EQ(ScoreboardRules::DeadMark(std::nullopt), "*");
  EXPECT_EQ(ScoreboardRules::DeadMark(-1), "*");
  EXPECT_EQ(ScoreboardRules::DeadMark(0), "*");
  EXPECT_EQ(ScoreboardRules::DeadMark(40), "");
  EXPECT_EQ(ScoreboardRules::PingText(37), "PING: 37");
  EXPECT_EQ(ScoreboardRules::RestrictionText(true, true, true, true), "RPG ONLY");
  EXPECT_EQ(ScoreboardRules::RestrictionText(false, true, true, true), "SNIPER ONLY");
  EXPECT_EQ(ScoreboardRules::RestrictionText(false, false, true, true), "PISTOL ONLY");
  EXPECT_EQ(ScoreboardRules::RestrictionText(false, false, false, true), "ARMS RACE");
  EXPECT_EQ(ScoreboardRules::RestrictionText(false, false, false, false), "NORMAL");
  EXPECT_EQ(ScoreboardRules::RoomSummary("Bunker", 3, 10, "TDM", "NORMAL"), "BUNKER - 3/10 - TDM - NORMAL");
  EXPECT_EQ(ScoreboardRules::TeamHeader("Team Black", 7, false), "TEAM BLACK SCORE: 7");
  EXPECT_EQ(ScoreboardRules::TeamHeader("Team Blue", 7, true), "\nTeam Blue");
  EXPECT_EQ(ScoreboardRules::FreeForAllGoal(25, false), "PLAYER WHO FIRST REACHES 25 KILLS WINS");
  EXPECT_EQ(ScoreboardRules::FreeForAllGoal(25, true), "FIRST KILL WITH MELEE WEAPON WINS GAME");
  EXPECT_EQ(ScoreboardRules::StepPolitician(3, +1, 4), 0);
  EXPECT_EQ(ScoreboardRules::StepPolitician(0, -1, 4), 3);
  EXPECT_TRUE(ScoreboardRules::IsPoliticianLocked(1, {0, 2, 0}, false));
  EXPECT_FALSE(ScoreboardRules::IsPoliticianLocked(1, {0, 2, 0}, true));
  EXPECT_FALSE(ScoreboardRules::IsPoliticianLocked(0, {0, 2, 0}, false));
}

TEST(LabelStacking, TheNearestLabelStaysAndOverlappingOnesMoveUpUntilNoneOverlap) {
  using LabelStacking::Box;
  struct Case {
    const char* what;
    std::vector<Box> boxes;
    std::vector<float> lifts;
  };
  const Case cases[] = {
      {"apart", {{100, 100, 80, 20, 5}, {300, 100, 80, 20, 9}}, {0, 0}},
      {"one over another: the farther goes up", {{100, 100, 80, 20, 9}, {110, 105, 80, 20, 5}}, {27, 0}},
      {"three in a heap", {{100, 100, 80, 20, 3}, {100, 100, 80, 20, 4}, {100, 100, 80, 20, 5}}, {0, 22, 44}},
      {"touching edges do not overlap", {{100, 100, 80, 20, 3}, {180, 100, 80, 20, 4}}, {0, 0}},
  };
  for (const Case& c : cases) {
    const std::vector<float> lifts = LabelStacking::Lifts(c.boxes);
    ASSERT_EQ(lifts.size(), c.lifts.size()) << c.what;
    for (size_t i = 0; i < lifts.size(); ++i) EXPECT_FLOAT_EQ(lifts[i], c.lifts[i]) << c.what << " #" << i;
  }
}

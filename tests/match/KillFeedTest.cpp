// The kill feed and the damage-direction indicator.
#include "MatchFixture.h"
#include "rules/GameSettings.h"

using KillFeedLines = MatchFixture;

TEST_F(KillFeedLines, TheFeedKeepsTheFiveNewestLinesInTheirColours) {
  for (const char* name : {"p0", "p1", "p2", "p3", "p4", "p5"}) rc->PostActivityRemote(name, " [Rifle] ", "v", 2, 1);
  ASSERT_EQ(rc->hud().actionReports.size(), 5u);
  EXPECT_EQ(rc->hud().actionReports.front().leftText, "p1");
  EXPECT_EQ(rc->hud().actionReports.back().leftText, "p5");
  EXPECT_EQ(rc->hud().actionReports.back().leftTextColor, GameSettings::teamBColor);
  EXPECT_EQ(rc->hud().actionReports.back().rightTextColor, GameSettings::teamAColor);
  EXPECT_TRUE(GameSettings::updateActionReports);

  rc->PostActivityRemote("", "Guest 12345 joined", "Spectators", 0, 0);
  EXPECT_EQ(rc->hud().actionReports.back().rightTextColor, GameSettings::HUDColor);
  EXPECT_EQ(rc->hud().actionReports.back().leftTextColor, GameSettings::HUDColor);
}

TEST_F(KillFeedLines, LinesExpireAfterFifteenSecondsOfPhysicsSteps) {
  rc->PostActivityRemote("", "Guest 1 joined room", "", 0, 0);
  GameSettings::updateActionReports = false;
  for (int step = 0; step < 750; ++step) rc->AgeActionReports(0.02f);  // 15 s
  EXPECT_EQ(rc->hud().actionReports.size(), 1u);
  EXPECT_FALSE(GameSettings::updateActionReports);
  for (int step = 0; step < 2; ++step) rc->AgeActionReports(0.02f);
  EXPECT_TRUE(rc->hud().actionReports.empty());
  EXPECT_TRUE(GameSettings::updateActionReports);
}

using HitIndicator = MatchFixture;

TEST_F(HitIndicator, AHitFromTheLeftFlashesAndFadesWithinASecondAtCommonFrameRates) {
  for (const double fps : {30.0, 60.0}) {
    // The fade takes its first step in the frame of the hit itself.
    rc->DoHitDetector(HitDirection::Left);
    EXPECT_GT(rc->hud().hitLeftFade, 0.8f);
    EXPECT_GT(rc->hud().redScreenFade, 0.8f);
    EXPECT_EQ(rc->hud().hitRightFade, 0.0f);
    Run(0.1, 1.0 / fps);
    EXPECT_LT(rc->hud().hitLeftFade, 0.7f);
    rc->DoHitDetector(HitDirection::Left);  // a second hit raises it again; the same routine carries on
    EXPECT_EQ(rc->hud().hitLeftFade, 1.0f);
    EXPECT_TRUE(rc->IsRoutineRunning("hitDetector"));
    Run(1.0, 1.0 / fps);
    EXPECT_FALSE(rc->hud().doingHitDetector) << fps;
    EXPECT_EQ(rc->hud().hitLeftFade, 0.0f);
  }
}

TEST_F(HitIndicator, AnUndeterminedDirectionOrAFallLightsAllFourIndicators) {
  for (const HitDirection direction : {HitDirection::Undetermined, HitDirection::Fall}) {
    rc->DoHitDetector(direction);
    for (const float fade :
         {rc->hud().hitTopFade, rc->hud().hitBottomFade, rc->hud().hitLeftFade, rc->hud().hitRightFade}) {
      EXPECT_GT(fade, 0.8f) << ToWire(direction);
    }
    Run(2.0);
  }
}

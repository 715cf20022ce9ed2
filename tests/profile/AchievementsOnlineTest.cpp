// Achievements and the leaderboard of a signed-in profile, reported to a real
// vantorq-services process and shown on our own screens.
#include <gtest/gtest.h>

#include "OnlineFixture.h"
#include "profile/GameServiceIds.h"
#include "ui/AchievementsScreen.h"
#include "ui/LeaderboardScreen.h"

using OnlineAchievements = OnlineFixture;

TEST_F(OnlineAchievements, TheFirstKillUnlocksFirstBloodAndRevealsTwentyKillsOnTheService) {
  ASSERT_TRUE(SignInProfile());
  gc().totalKills = 1;
  gc().CheckKillAchievement();
  gc().CheckKillAchievement();  // the flag is set: nothing more
  gc().RewardAchievement(2);    // already reported in this process: not sent again
  ASSERT_TRUE(Settle());
  EXPECT_EQ(engine::Prefs::Global().GetInt("FirstFall_V2"), 2);
  std::vector<AchievementRow> rows;
  online->games().FetchAchievements(
      [&](services::ServiceStatus, std::vector<AchievementRow> fetched) { rows = fetched; });
  ASSERT_TRUE(Settle());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, GameServiceIds::achievement_20_kills);
  EXPECT_EQ(rows[0].state, "revealed");
  EXPECT_EQ(rows[1].id, GameServiceIds::achievement_first_blood);
  EXPECT_EQ(rows[1].state, "unlocked");
  EXPECT_EQ(log.Count(GameServiceIds::achievement_first_blood), 2);  // logged by each RewardAchievement

  gc().ShowAchievementsUI();
  ASSERT_TRUE(FramesUntil([&] { return engine.FindObjectOfType<AchievementsScreen>() != nullptr; }));
  const auto& lines = engine.FindObjectOfType<AchievementsScreen>()->lines;
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[0], "[ ] First fall");  // in view from the start
  EXPECT_EQ(lines[3], "[ ] ???");         // 50 kills: hidden until 20 kills reveals it
  EXPECT_EQ(lines[1], "[x] First blood");
  EXPECT_EQ(lines[2], "[ ] 20 kills");  // revealed
}

TEST_F(OnlineAchievements, TheHighScoresButtonPostsTheLeaderPointsAndTheBoardKeepsTheBest) {
  ASSERT_TRUE(SignInProfile());
  gc().leaderPoints = 120;
  gc().ShowLeaderboardUI();
  ASSERT_TRUE(FramesUntil([&] { return engine.FindObjectOfType<LeaderboardScreen>() != nullptr; }));
  EXPECT_TRUE(log.Contains("Score Posted True"));
  auto* screen = engine.FindObjectOfType<LeaderboardScreen>();
  EXPECT_EQ(screen->lines.front(), "1. Tester  120");
  EXPECT_EQ(screen->lines.back(), "You: 1. Tester  120");
  screen->Close();

  gc().leaderPoints = 80;  // spent in the shop: the board keeps the best
  gc().ShowLeaderboardUI();
  ASSERT_TRUE(FramesUntil([&] { return log.Count("Score Posted True") == 2; }));
  ASSERT_TRUE(FramesUntil([&] { return engine.FindObjectOfType<LeaderboardScreen>() != nullptr; }));
  EXPECT_EQ(engine.FindObjectOfType<LeaderboardScreen>()->lines.front(), "1. Tester  120");
}

TEST_F(OnlineAchievements, WithNoLeaderPointsTheBoardShowsWithoutAPost) {
  ASSERT_TRUE(SignInProfile());
  gc().leaderPoints = 0;
  gc().ShowLeaderboardUI();
  ASSERT_TRUE(FramesUntil([&] { return engine.FindObjectOfType<LeaderboardScreen>() != nullptr; }));
  EXPECT_FALSE(log.Contains("Score Posted"));
  EXPECT_EQ(engine.FindObjectOfType<LeaderboardScreen>()->lines.front(), "No scores yet");
}

// The service closes a connection after 5 idle seconds; the next call must not
// be lost on it.
TEST_F(OnlineAchievements, ACallAfterTheConnectionWentIdleStillArrives) {
  ASSERT_TRUE(SignInProfile());
  std::this_thread::sleep_for(std::chrono::milliseconds(5500));
  bool posted = false;
  bool done = false;
  online->games().ReportScore(10, GameServiceIds::leaderboard_leader_points, [&](bool success) {
    posted = success;
    done = true;
  });
  ASSERT_TRUE(FramesUntil([&] { return done; }));
  EXPECT_TRUE(posted);
}

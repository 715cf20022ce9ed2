// The round clock text and the win-streak rewards.
#include <gtest/gtest.h>

#include "rules/RoundClock.h"
#include "rules/WinReward.h"

TEST(RoundClock, TheClockShowsTheTimeLeftRoundedUpToWholeSeconds) {
  struct Case {
    float left;
    const char* text;
  };
  for (const Case c : {Case{300.0f, "05:00"}, Case{299.0f, "04:59"}, Case{299.9f, "05:00"}, Case{59.9f, "01:00"},
                       Case{0.05f, "00:01"}, Case{0.0f, "00:00"}, Case{3600.0f, "00:00"}, Case{-0.5f, "00:00"}}) {
    EXPECT_EQ(RoundClock::Format(c.left), c.text) << c.left;
  }
  float minutes = 0, seconds = 0;
  RoundClock::Format(247.0f, &minutes, &seconds);
  EXPECT_EQ(minutes, 4.0f);
  EXPECT_EQ(seconds, 7.0f);
}

TEST(RoundClock, ElapsedTimeMovesInTenthsOfASecond) {
  EXPECT_FLOAT_EQ(RoundClock::ElapsedSeconds(100.04f, 100.0f), 0.0f);
  EXPECT_FLOAT_EQ(RoundClock::ElapsedSeconds(100.16f, 100.0f), 0.2f);
  EXPECT_FLOAT_EQ(RoundClock::ElapsedSeconds(112.5f, 100.0f), 12.5f);
  EXPECT_FLOAT_EQ(RoundClock::ElapsedSeconds(0.25f, 0.0f), 0.2f);  // 2.5 tenths: halves go to the even tenth
}

TEST(WinReward, StreaksEarnGrowingLeaderPointsUpToAThousand) {
  const int expected[] = {0, 100, 300, 500, 700, 1000, 1000, 1000};
  for (int streak = 0; streak < 8; ++streak) EXPECT_EQ(WinReward::LeaderPointsForStreak(streak), expected[streak]);
}

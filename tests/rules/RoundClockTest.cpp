// The round clock text, the advertisement between rounds and the win-streak rewards.
#include <gtest/gtest.h>

#include "rules/RoundClock.h"
#include "rules/RoundEndAd.h"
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

TEST(RoundEndAd, OpensOnlyAfterTheResultWasSeenAndWhenItEndsBeforeTheNextRound) {
  struct Case {
    float sinceEnd, left, adSeconds;
    bool mayOpen;
  };
  for (const Case c : {Case{0.0f, 15.0f, 4.0f, false},      // the banner has just appeared
                       Case{3.9f, 11.1f, 4.0f, false},      // not seen long enough
                       Case{4.0f, 11.0f, 4.0f, true},       // seen, and it ends 7 s before the round
                       Case{9.0f, 6.0f, 4.0f, true},        // the last moment it still fits
                       Case{9.5f, 5.5f, 4.0f, false},       // it would still be up at the next round
                       Case{4.0f, 11.0f, 12.0f, false}}) {  // longer than the phase
    EXPECT_EQ(RoundEndAd::MayOpen(c.sinceEnd, c.left, c.adSeconds), c.mayOpen) << c.sinceEnd << " " << c.adSeconds;
  }
}

TEST(RoundEndAd, AnOpenOneClosesBeforeTheNextRoundAndWhileItRuns) {
  EXPECT_FALSE(RoundEndAd::MustClose(false, 6.0f));
  EXPECT_TRUE(RoundEndAd::MustClose(false, 2.0f));
  EXPECT_TRUE(RoundEndAd::MustClose(true, 15.0f));
}

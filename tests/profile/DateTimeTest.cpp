// Profile dates: the fixed text form and whole-day counting.
#include <gtest/gtest.h>

#include "profile/DateTime.h"

TEST(DateTime, TextRoundTripsAndTheMinimumDateHasItsOwnText) {
  EXPECT_EQ(DateTime::MinValue().ToText(), "01/01/0001 00:00:00");
  const DateTime d = DateTime::FromCivil(2026, 12, 23, 7, 5, 9);
  EXPECT_EQ(d.ToText(), "12/23/2026 07:05:09");
  EXPECT_EQ(DateTime::Parse(d.ToText()), d);
  EXPECT_EQ(DateTime::Parse("01/01/0001 00:00:00"), DateTime::MinValue());
  EXPECT_EQ(DateTime::FromUnixSeconds(0).ToText(), "01/01/1970 00:00:00");
}

TEST(DateTime, TextThatIsNotExactlyTheFixedFormIsRefused) {
  for (const char* bad : {"", "12/23/2026", "2026-12-23 07:05:09", "02/30/2025 10:00:00", "13/01/2025 10:00:00",
                          "12/23/2026 24:00:00", "12/23/2026 7:05:09", "12/23/2026 07:05:09 ", "ab/cd/efgh ij:kl:mn",
                          "00/10/2025 10:00:00", "01/01/0000 00:00:00"}) {
    EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
  }
}

TEST(DateTime, WholeDaysCountTwentyFourHourPeriodsTruncatedTowardZero) {
  const DateTime evening = DateTime::FromCivil(2026, 3, 1, 23, 0, 0);
  EXPECT_EQ(DateTime::WholeDaysBetween(evening, DateTime::FromCivil(2026, 3, 2, 8, 0, 0)), 0);
  EXPECT_EQ(DateTime::WholeDaysBetween(evening, evening.AddHours(25)), 1);
  EXPECT_EQ(DateTime::WholeDaysBetween(evening, evening.AddHours(23)), 0);
  EXPECT_EQ(DateTime::WholeDaysBetween(evening, evening.AddHours(-25)), -1);
  EXPECT_GT(DateTime::WholeDaysBetween(DateTime::MinValue(), evening), 99998);
}

// The cloud profile string both ways, and the day roll-over on load.
#include <gtest/gtest.h>

#include "ProfileFixture.h"

namespace {
const DateTime kNow = DateTime::FromCivil(2026, 12, 23, 12, 0, 0);

std::string ProfileSavedAt(const DateTime& saved, const std::string& collected = "True") {
  return "350#3#" + saved.ToText() + "#1#2#40#" + collected + "#0,4#True#False#12#1#0#0";
}
}  // namespace

using ProfileString = ProfileFixture;

TEST_F(ProfileString, AFreshProfileWritesFourteenFieldsWithNoTitles) {
  EXPECT_EQ(gc().DataToString(), "0#0#01/01/0001 00:00:00#-1#-1#0#False##False#False#0#0#0#0");
}

TEST_F(ProfileString, AProfileOfTheSameDayReadsBackExactlyAndKeepsTheDailyBonusState) {
  gc().dateNow = kNow;
  const std::string s = ProfileSavedAt(kNow.AddHours(-2));
  gc().DataFromString(s);
  EXPECT_EQ(gc().DataToString(), s);
  EXPECT_EQ(gc().leaderPoints, 350);
  EXPECT_TRUE(gc().dailyBonusCollected);
  EXPECT_EQ(gc().whichDailyBonus, 1);
  EXPECT_EQ(gc().whichChest, 2);
  EXPECT_EQ(gc().titlesOwned, (std::vector<int>{0, 4}));
  EXPECT_TRUE(log.Contains("all data" + s));
  EXPECT_FALSE(log.Contains("SetData"));
}

TEST_F(ProfileString, TheDayRollsOverAfterWhole24HourPeriodsOnly) {
  struct Case {
    int hoursBefore;
    bool rolls;
  };
  for (const Case c : {Case{25, true}, Case{49, true}, Case{23, false}, Case{0, false}, Case{-30, false}}) {
    GameController& g = gc();
    g.dateNow = kNow;
    g.whichDailyBonus = -1;
    g.whichChest = -1;
    log.sink().Clear();
    g.DataFromString(ProfileSavedAt(kNow.AddHours(-c.hoursBefore)));
    if (c.rolls) {
      EXPECT_FALSE(g.dailyBonusCollected) << c.hoursBefore;
      EXPECT_EQ(g.daysPlayed, 3 + c.hoursBefore / 24) << c.hoursBefore;
      EXPECT_EQ(g.dateSaved, kNow) << c.hoursBefore;
      EXPECT_EQ(g.whichDailyBonus, -1) << "a new day draws a new bonus";
      EXPECT_TRUE(log.Contains("SetData False")) << c.hoursBefore;
    } else {
      EXPECT_TRUE(g.dailyBonusCollected) << c.hoursBefore;
      EXPECT_EQ(g.daysPlayed, 3) << c.hoursBefore;
      EXPECT_EQ(g.whichDailyBonus, 1) << c.hoursBefore;
      EXPECT_FALSE(log.Contains("SetData")) << c.hoursBefore;
    }
  }
}

TEST_F(ProfileString, ANeverSavedDateOrAnUnknownNowNeverRollsOver) {
  gc().dateNow = kNow;
  gc().DataFromString(ProfileSavedAt(DateTime::MinValue()));
  EXPECT_TRUE(gc().dailyBonusCollected);
  EXPECT_EQ(gc().whichChest, 2);
  EXPECT_EQ(gc().dateSaved, DateTime::MinValue());

  gc().dateNow = DateTime::MinValue();  // the time service has not answered yet
  gc().DataFromString(ProfileSavedAt(kNow.AddHours(-72)));
  EXPECT_EQ(gc().daysPlayed, 3);
  EXPECT_TRUE(gc().dailyBonusCollected);
}

TEST_F(ProfileString, TitlesAreWrittenAndReadInPurchaseOrder) {
  gc().titlesOwned = {3, 0, 16};
  const std::string s = gc().DataToString();
  EXPECT_NE(s.find("#3,0,16#"), std::string::npos);
  gc().titlesOwned.clear();
  gc().DataFromString(s);
  EXPECT_EQ(gc().titlesOwned, (std::vector<int>{3, 0, 16}));
  EXPECT_EQ(GameController::TitleName(16), "PRESIDENT");
  EXPECT_EQ(GameController::TitleName(19), "");
}

TEST_F(ProfileString, ABrokenProfileKeepsTheFieldsAppliedBeforeTheBadOne) {
  gc().rewardValue = 77;
  gc().totalKills = 5;
  const std::string date = kNow.ToText();
  gc().DataFromString("500#7#" + date + "#1#2#not-a-number#True##False#False#99#0#0#0");
  EXPECT_EQ(gc().leaderPoints, 500);
  EXPECT_EQ(gc().daysPlayed, 7);
  EXPECT_EQ(gc().dateSaved, kNow);
  EXPECT_EQ(gc().rewardValue, 77);  // the bad field and everything after it keep their values
  EXPECT_EQ(gc().totalKills, 5);

  gc().DataFromString("900#8");  // truncated after two fields
  EXPECT_EQ(gc().leaderPoints, 900);
  EXPECT_EQ(gc().daysPlayed, 8);
  EXPECT_EQ(gc().dateSaved, kNow);
  EXPECT_FALSE(log.Contains("SetData"));
  EXPECT_FALSE(gc().loaded()) << "a damaged profile is not loaded";
  gc().SetData();
  EXPECT_TRUE(log.Contains("SetData refused")) << "so no save replaces the stored copy with the mixture";
}

TEST_F(ProfileString, AnEmptyProfileIsAnsweredBySavingTheOneInMemory) {
  gc().leaderPoints = 42;
  gc().DataFromString("");
  EXPECT_TRUE(log.Contains("no data at all"));
  EXPECT_TRUE(log.Contains("SetData False"));
  EXPECT_EQ(engine::Prefs::Global().GetInt("leaderPoints"), 42);
}

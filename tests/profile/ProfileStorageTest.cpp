// Offline load and save through the preferences store, and the leader-points label.
#include <gtest/gtest.h>

#include "ProfileFixture.h"

using ProfileStorage = ProfileFixture;

TEST_F(ProfileStorage, OfflineSaveAndLoadKeepOnlyTheFiveCountersAndShowTheLeaderPoints) {
  GameController& g = gc();
  std::string shown;  // what the lobby's label would show
  const engine::Subscription label = g.leaderPointsShown.Subscribe([&](const std::string& text) { shown = text; });
  g.GetData();  // nothing stored yet
  g.leaderPoints = 1200;
  g.totalKills = 31;
  g.totalFFAWins = 2;
  g.totalTDMWins = 3;
  g.totalRPGWins = 4;
  g.daysPlayed = 9;
  g.SetData();
  EXPECT_TRUE(log.Contains("SetData False"));
  EXPECT_EQ(shown, "LEADER POINTS: 1200");

  engine::Prefs& prefs = engine::Prefs::Global();
  prefs.Reload();  // what is on disk
  EXPECT_EQ(prefs.GetInt("leaderPoints"), 1200);
  EXPECT_EQ(prefs.GetInt("totalRPGWins"), 4);
  EXPECT_FALSE(prefs.HasKey("daysPlayed"));

  prefs.SetInt("leaderPoints", 50);
  prefs.DeleteKey("totalKills");  // a missing key reads as 0
  g.GetData();
  EXPECT_TRUE(log.Contains("GetData False"));
  EXPECT_EQ(g.leaderPoints, 50);
  EXPECT_EQ(g.totalKills, 0);
  EXPECT_EQ(g.totalTDMWins, 3);
  EXPECT_EQ(shown, "LEADER POINTS: 50");
}

TEST_F(ProfileStorage, ASaveBeforeTheProfileIsLoadedIsRefusedAndTheStoredProgressKept) {
  engine::Prefs& prefs = engine::Prefs::Global();
  prefs.SetInt("leaderPoints", 500);
  prefs.SetInt("totalKills", 40);
  prefs.Save();
  GameController& g = gc();
  EXPECT_FALSE(g.loaded());
  g.leaderPoints = 20;  // earned before anything was loaded
  g.SetData();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SetData refused: the profile has not been loaded yet"));
  EXPECT_FALSE(log.Contains("SetData False"));
  prefs.Reload();
  EXPECT_EQ(prefs.GetInt("leaderPoints"), 500);

  g.GetData();
  EXPECT_TRUE(g.loaded());
  g.leaderPoints += 20;
  g.SetData();
  prefs.Reload();
  EXPECT_EQ(prefs.GetInt("leaderPoints"), 520);
  EXPECT_EQ(prefs.GetInt("totalKills"), 40);
}

TEST_F(ProfileStorage, ACloudProfileCountsAsLoadedOnceReadInFullFoundMissingOrFoundDamaged) {
  struct Case {
    std::optional<std::string> cloud;
    bool loaded;
    int leaderPoints;
  };
  // A damaged copy no longer blocks the saves: this device's profile wins and
  // the next save replaces the copy.
  const Case cases[] = {{std::nullopt, true, 1},
                        {std::string(), true, 1},
                        {std::string("350#3#01/01/0001 00:00:00#1#2#40#True#0,4#True#False#12#1#0#0"), true, 350},
                        {std::string("350#3"), true, 1}};
  for (const Case& c : cases) {
    GameController& g = gc();
    g.GetData();  // offline: loaded
    g.gamesService = nullptr;
    g.DataFromString("1#2");  // a damaged profile leaves it not loaded
    ASSERT_FALSE(g.loaded());
    g.ProcessCloudData(c.cloud);
    EXPECT_EQ(g.loaded(), c.loaded) << c.cloud.value_or("(none)");
    EXPECT_EQ(g.leaderPoints, c.leaderPoints) << c.cloud.value_or("(none)");
  }
}

TEST_F(ProfileStorage, AFreshProcessStartsWithTheInitialRecord) {
  const GameController& g = gc();
  EXPECT_EQ(g.whichDailyBonus, -1);
  EXPECT_EQ(g.titleNr, -1);
  EXPECT_EQ(g.politicianNr, -1);
  EXPECT_EQ(g.AdRewardHpRounds, 2);
  EXPECT_EQ(g.autoSaveName, "Autosaved4");
  EXPECT_EQ(GameController::titlesName.size(), 19u);
  EXPECT_FALSE(g.IsSignedIn());
  EXPECT_EQ(g.PlayerName(), "");
}

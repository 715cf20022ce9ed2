// The milestone checks: which achievement number each situation reaches, and the
// flags they leave in the preferences store. Signed out, so nothing is reported,
// but every flag is set and every unlocked identifier is logged.
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "profile/GameServiceIds.h"

using AchievementMilestones = ProfileFixture;

TEST_F(AchievementMilestones, KillMilestonesComeOneAtATimeEvenForAVeteran) {
  gc().totalKills = 150;
  const char* expected[] = {GameServiceIds::achievement_first_blood, GameServiceIds::achievement_20_kills,
                            GameServiceIds::achievement_50_kills, GameServiceIds::achievement_100_kills};
  for (const char* id : expected) {
    log.sink().Clear();
    gc().CheckKillAchievement();
    EXPECT_TRUE(log.Contains(id)) << id;
  }
  log.sink().Clear();
  gc().CheckKillAchievement();
  EXPECT_TRUE(log.sink().Entries().empty());
  for (const char* key : {"FirstFall_V2", "20Kills_V2", "50Kills_V2", "100Kills_V2"})
    EXPECT_EQ(engine::Prefs::Global().GetInt(key), 2) << key;
  EXPECT_FALSE(engine::Prefs::Global().HasKey("FirstBlood_V2"));  // that one guards the first death
}

TEST_F(AchievementMilestones, RoundEndMilestonesFollowModeWinsAndStreaks) {
  struct Case {
    const char* mode;
    bool won;
    bool rpg;
    int tdmWins, ffaWins, rpgWins, streak;
    std::vector<const char*> unlocked;
  };
  using Ids = GameServiceIds;
  const Case cases[] = {
      {"TDM", true, false, 5, 0, 0, 1, {Ids::achievement_first_win_tdm}},
      {"TDM", true, false, 5, 0, 0, 1, {}},  // the fifth win is not enough
      {"TDM", true, false, 6, 0, 0, 1, {Ids::achievement_win_5_tdm}},
      {"FFA",
       true,
       true,
       6,
       1,
       1,
       4,
       {Ids::achievement_first_win_rpg, Ids::achievement_first_win_ffa, Ids::achievement_2_straight_wins}},
      {"FFA", true, true, 6, 2, 2, 5, {Ids::achievement_3_straight_wins}},
      {"FFA", false, true, 6, 9, 9, 0, {}},
      {"FFA",
       true,
       true,
       6,
       9,
       6,
       6,
       {Ids::achievement_win_5_ffa, Ids::achievement_win_5_rpg_only, Ids::achievement_4_straight_wins}},
  };
  for (const Case& c : cases) {
    gc().totalTDMWins = c.tdmWins;
    gc().totalFFAWins = c.ffaWins;
    gc().totalRPGWins = c.rpgWins;
    gc().winStreak = c.streak;
    log.sink().Clear();
    gc().CheckStreakAchievements(c.mode, c.won, c.rpg);
    int logged = 0;
    for (const auto& entry : log.sink().Entries()) logged += entry.text.starts_with("achievement_") ? 1 : 0;
    EXPECT_EQ(logged, static_cast<int>(c.unlocked.size())) << c.mode << " streak " << c.streak;
    for (const char* id : c.unlocked) EXPECT_TRUE(log.Contains(id)) << id;
  }
}

TEST_F(AchievementMilestones, TheFirstDeathAndUnknownNumbers) {
  gc().FirstDeathAchievement();
  EXPECT_TRUE(log.Contains("FirstBlood_V2"));
  EXPECT_TRUE(log.Contains(GameServiceIds::achievement_first_fall));
  log.sink().Clear();
  gc().FirstDeathAchievement();
  EXPECT_FALSE(log.Contains(GameServiceIds::achievement_first_fall));
  for (int which : {0, 24}) {
    log.sink().Clear();
    gc().RewardAchievement(which);
    EXPECT_TRUE(log.Contains("none")) << which;
  }
  // Signed out: nothing is remembered as reported.
  EXPECT_TRUE(gc().unlockedAchievements.empty());
}

TEST_F(AchievementMilestones, TitlesAndUnlocksBoughtOfflineSurviveARestart) {
  gc().GetData();
  gc().titlesOwned = {3, 0, 16};
  gc().isCharUnlocked = true;
  gc().leaderPoints = 40;
  gc().SetData();
  gc().titlesOwned.clear();
  gc().isCharUnlocked = false;
  engine::Prefs::Global().Reload();
  gc().GetData();
  EXPECT_EQ(gc().titlesOwned, (std::vector<int>{3, 0, 16}));
  EXPECT_TRUE(gc().isCharUnlocked);
  EXPECT_FALSE(gc().isWeaponUnlocked);
  EXPECT_EQ(gc().leaderPoints, 40);
}

// The room options a room's settings create: the kill limit by kind and mode.
#include <gtest/gtest.h>

#include "lobby/RoomSettings.h"
#include "rules/GameSettings.h"
#include "rules/MatchKeys.h"

TEST(RoomSettings, AFreeForAllArmsRaceAlwaysCarriesTheLaddersKillLimit) {
  const struct {
    const char* mode;
    bool arms;
    int askedLimit;
    int storedLimit;  // -1: none stored
  } cases[] = {
      {"FFA", true, -1, GameSettings::armsRaceNumber},  // from the command line, no limit asked
      {"FFA", true, 25, GameSettings::armsRaceNumber},
      {"FFA", false, 25, 25},
      {"FFA", false, -1, -1},
      {"TDM", true, -1, -1},  // a team race is decided by the team scores
  };
  for (const auto& c : cases) {
    RoomSettings settings;
    settings.gameMode = c.mode;
    settings.isArms = c.arms;
    settings.killLimit = c.askedLimit;
    const net::RoomOptions options = settings.ToRoomOptions();
    EXPECT_EQ(options.customProperties.GetInt(keys::kKillLimit).value_or(-1), c.storedLimit)
        << c.mode << " arms " << c.arms << " asked " << c.askedLimit;
  }
}

// One line of the achievements screen: an achievement and how far the player got.
#pragma once

#include <string>

struct AchievementRow {
  std::string id;
  std::string state;  // "hidden", "revealed" or "unlocked"
};

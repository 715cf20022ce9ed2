// The achievement numbers of RewardAchievement: what each unlocks and, for some,
// which hidden achievement it reveals; and the display titles of the screen.
#pragma once

#include <string_view>

struct AchievementEntry {
  int number = 0;
  const char* unlock = nullptr;
  const char* reveal = nullptr;  // none for most
  const char* title = nullptr;   // shown on the achievements screen
};

// The entry of a number from 1 to 23; none for any other.
const AchievementEntry* FindAchievement(int number);
// The entry whose unlock is id; none for an unknown id.
const AchievementEntry* FindAchievementById(std::string_view id);
int AchievementCount();
const AchievementEntry& AchievementAt(int index);

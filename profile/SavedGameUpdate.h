// The metadata change a saved-game commit carries.
#pragma once

#include <cstdint>
#include <string>

struct SavedGameUpdate {
  std::string description;
  int64_t playedTimeSeconds = 0;  // the conflict policy keeps the longest
  bool replacesDamaged = false;   // the stored copy did not read: the service archives it
};

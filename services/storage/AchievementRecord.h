// One achievement of one player.
#pragma once

#include <cstdint>
#include <string>

namespace services {

struct AchievementRecord {
  enum class State { Hidden = 0, Revealed = 1, Unlocked = 2 };
  std::string id;
  State state = State::Hidden;
  int64_t steps = 0;
  bool changed = false;  // this report changed it (repeated reports do not)
};

const char* ToString(AchievementRecord::State state);

}  // namespace services

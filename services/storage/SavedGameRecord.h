// One saved game of one player: metadata and contents.
#pragma once

#include <cstdint>
#include <string>

namespace services {

struct SavedGameRecord {
  std::string name;
  int64_t version = 0;  // 0: never committed; each accepted commit adds one
  std::string description;
  int64_t playedTimeSeconds = 0;
  int64_t updatedAtUnix = 0;
  std::string data;  // raw bytes
};

}  // namespace services

// A player of the games service, as storage returns it.
#pragma once

#include <cstdint>
#include <string>

namespace services {

struct PlayerRecord {
  int64_t id = 0;
  std::string name;
  bool created = false;  // this sign-in made the player
};

}  // namespace services

// The games service's leaderboard screen: the top entries (rank, name, score),
// the player's own rank below them, and a close button. Our own interface.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "profile/LeaderboardPage.h"

class LeaderboardScreen : public engine::Component {
 public:
  static LeaderboardScreen* Open(engine::Engine& engine, const LeaderboardPage& page);
  std::vector<std::string> lines;  // as shown: the top entries, then the own line
  void Close();

  // "1. Player3  1200": one line of the list.
  static std::string LineOf(const LeaderboardLine& line);
};

// The five texts of one scoreboard row: dead mark, name, kills, deaths, ping.
#pragma once

#include <string>

struct ScoreRowTexts {
  std::string dead;
  std::string name;
  std::string kills;
  std::string deaths;
  std::string ping;
};

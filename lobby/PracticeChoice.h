// PracticeChoice: what the practice window has chosen for a room against bots on
// this machine: the map, the mode, the bots' difficulty and how many bots.
#pragma once

#include <string>

struct PracticeChoice {
  std::string roomName = "Practice";
  std::string mapName = "City";
  std::string gameMode = "TDM";
  std::string difficulty = "normal";  // easy, normal or hard, as the bots take it
  int bots = 3;
  float roundSeconds = 300.0f;
  int killLimit = -1;  // free-for-all only; -1: none

  // The room holds the player and every bot.
  int maxPlayers() const { return bots + 1; }
};

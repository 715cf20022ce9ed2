// A saved game as the games service describes it after an open or a commit.
#pragma once

#include <cstdint>
#include <string>

struct SavedGame {
  std::string name;
  int64_t version = 0;  // the version opened; a commit names it as its base
  std::string description;
  int64_t playedTimeSeconds = 0;
  // After a commit: a conflict kept another device's version (it was played
  // longer) and this commit was set aside by the service.
  bool keptOtherVersion = false;

  // "Autosaved4 (version 3, played 120 s)": the game's text form in the log.
  std::string ToText() const {
    return name + " (version " + std::to_string(version) + ", played " + std::to_string(playedTimeSeconds) + " s)";
  }
};

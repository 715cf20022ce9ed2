// The texts of the heads-up display built from match values: the respawn
// countdown and the kill-feed line, plain (for its shadow) and coloured.
#pragma once

#include <string>

struct ActionReport;
struct WeaponSet;

class HudTexts {
 public:
  // Empty while no countdown runs (negative seconds); upper case otherwise.
  static std::string RespawnCountdown(int seconds);
  // The line with colour tags: left and right words in their colours, the
  // action in the HUD colour; empty sides are left out.
  static std::string KillFeedRich(const ActionReport& entry);
  static std::string KillFeedPlain(const ActionReport& entry);
  // Rounds in the clip " / " rounds in reserve; "MELEE" for the knife, empty
  // without a weapon.
  static std::string Ammunition(const WeaponSet* record);
};

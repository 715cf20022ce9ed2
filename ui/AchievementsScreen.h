// The games service's achievements screen: every achievement of the game with
// the player's progress (unlocked, or not yet; one that starts hidden shows as
// "???" until revealed), and a close button. Fed by the service's list; our own
// interface.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "profile/AchievementRow.h"

class AchievementsScreen : public engine::Component {
 public:
  static AchievementsScreen* Open(engine::Engine& engine, const std::vector<AchievementRow>& rows);
  // The text of each line as shown, in table order (for tests and screenshots).
  std::vector<std::string> lines;
  void Close();
};

// The lobby controller of the menu scene. Only its window state and the
// leader-points display exist so far; start-up, connection, rooms and the shop
// join it as the lobby is built.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "lobby/CurrentWindow.h"

class ConnectMenu : public engine::Component {
 public:
  CurrentWindow currentWindow = CurrentWindow::Main;
  // Text of the leader-points label, as last shown.
  std::string leaderPointText;

  void ShowLeaderPoints(const std::string& text) { leaderPointText = text; }
};

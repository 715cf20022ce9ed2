// The lobby controller of the menu scene. Only its window state exists so far;
// start-up, connection, rooms and the shop join it as the lobby is built.
#pragma once

#include "engine/core/Component.h"
#include "lobby/CurrentWindow.h"

class ConnectMenu : public engine::Component {
 public:
  CurrentWindow currentWindow = CurrentWindow::Main;
};

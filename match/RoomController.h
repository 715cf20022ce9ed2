// The match controller: lives from the map scene's load until the client has
// left the room. Only the menu flags of the in-match interface exist so far; the
// round state machine, roster, kill feed and cash join it as the match is built.
#pragma once

#include "engine/core/Component.h"

class RoomController : public engine::Component {
 public:
  bool showScoreBoard = false;
  bool showBuyMenu = false;
  bool showOptions = false;

  // Clears the buy menu and options flags and toggles the scoreboard; refreshes
  // the roster when that turned the scoreboard on.
  void ShowScoreboard();
  // Rebuilds the team lists from the room's members.
  void RefreshPlayerList();

  // How many times the roster was rebuilt; the scoreboard redraws when it changes.
  int rosterVersion = 0;
};

// Match controller: menu flags.
#include "match/RoomController.h"

void RoomController::ShowScoreboard() {
  showBuyMenu = false;
  showOptions = false;
  showScoreBoard = !showScoreBoard;
  if (showScoreBoard) RefreshPlayerList();
}

void RoomController::RefreshPlayerList() {
  // No room client is wired into the match yet, so there are no members to list.
  ++rosterVersion;
}

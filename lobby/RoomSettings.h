// The room settings and options the join-or-create routine sends: the room
// properties of a new room and the keys the room list shows, in their order.
#pragma once

#include <string>

#include "net/protocol/Messages.h"
#include "rules/GameMode.h"

struct RoomSettings {
  std::string mapName;
  int maxPlayers = 10;
  std::string gameMode{GameMode::kTeamDeathmatch};  // one of GameMode::kAll
  float roundDuration = 300.0f;
  int killLimit = -1;  // written only when above 0; an arms race writes 17 instead
  bool rpgOnly = false;
  bool sniperOnly = false;
  bool pistolOnly = false;
  bool isArms = false;

  net::RoomOptions ToRoomOptions() const;
};

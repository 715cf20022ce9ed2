// The room browser's rules over the room list the server sends: the order rooms are
// shown in, the restriction label of a row and the rooms quick play may join.
#pragma once

#include <string>
#include <vector>

#include "net/protocol/Messages.h"

namespace RoomListRules {

// The room list as shown: rooms with 1 free place, then 2, ... up to 15, each group
// in the order received, then the full rooms; a room over maxPlayersAllowed, or
// with more than 15 free places, is left out.
std::vector<net::RoomInfo> OrderRoomList(const std::vector<net::RoomInfo>& rooms, int maxPlayersAllowed);
// "RPG ONLY", "SNIPER ONLY", "PISTOL ONLY", "ARMS RACE" or "NORMAL", in that precedence.
std::string RestrictionLabel(const net::PropertyTable& lobbyProperties);
// Indices of the rooms quick play may join: those with a free place.
std::vector<int> QuickPlayCandidates(const std::vector<net::RoomInfo>& rooms);

}  // namespace RoomListRules

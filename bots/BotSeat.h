// BotSeat: whether a bot gives up its place in a full room. When the room asks
// for it and is full while people wait for a place, bots leave one at a time:
// the bot with the highest actor number goes first.
#pragma once

#include <vector>

struct RoomMember {
  int actorNumber = 0;
  bool bot = false;
};

// True when the bot with actor number self should leave now.
bool BotShouldLeave(bool roomAsks, int maxPlayers, const std::vector<RoomMember>& members, int self);

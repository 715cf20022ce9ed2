// BotSeat: the leaving rule.
#include "bots/BotSeat.h"

bool BotShouldLeave(bool roomAsks, int maxPlayers, const std::vector<RoomMember>& members, int self) {
  if (!roomAsks || static_cast<int>(members.size()) < maxPlayers) return false;
  bool person = false;
  int lastBot = -1;
  for (const RoomMember& member : members) {
    if (!member.bot) person = true;
    if (member.bot && member.actorNumber > lastBot) lastBot = member.actorNumber;
  }
  // A room of bots only keeps playing: nobody is waiting for a place there.
  return person && lastBot == self;
}

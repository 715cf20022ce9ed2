// NetPlayer: a room member and its property writes.
#include "net/client/NetPlayer.h"

#include "net/client/NetClient.h"

namespace net {

NetPlayer::NetPlayer(NetClient& client, int32_t actorNumber, std::string nickname, PropertyTable properties)
    : client_(client), actorNumber_(actorNumber), nickname_(std::move(nickname)), properties_(std::move(properties)) {}

bool NetPlayer::isLocal() const {
  const NetPlayer* local = client_.localPlayer();
  return local != nullptr && local->actorNumber_ == actorNumber_ && !hasLeft_;
}

bool NetPlayer::isMasterClient() const {
  const NetRoom* room = client_.currentRoom();
  return room != nullptr && !hasLeft_ && room->masterClientActor() == actorNumber_;
}

bool NetPlayer::SetCustomProperties(const PropertyTable& update) {
  if (hasLeft_ || !client_.SendPropertyUpdate(actorNumber_, update)) return false;
  // The writer's own copy changes at once, so a second write reads the first.
  properties_.Merge(update);
  return true;
}

}  // namespace net

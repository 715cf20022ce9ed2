// NetPlayer: one member of the room the client is in, the local one included.
//
// Owned by the client. A member who left reads hasLeft() and no longer appears in
// the room; its pointer stays valid through the frame in which it left, while a
// room or member property refers to it (a "WinningPlayer") and while one of its
// objects exists here; after that it is freed, so rooms with many comings and
// goings keep no history. Every member of a room stays valid until the client
// joins its next room.
#pragma once

#include <cstdint>
#include <string>

#include "net/protocol/PropertyTable.h"

namespace net {

class NetClient;

class NetPlayer {
 public:
  NetPlayer(NetClient& client, int32_t actorNumber, std::string nickname, PropertyTable properties);

  int32_t actorNumber() const { return actorNumber_; }
  const std::string& nickname() const { return nickname_; }
  bool isLocal() const;
  bool isMasterClient() const;
  bool hasLeft() const { return hasLeft_; }
  const PropertyTable& customProperties() const { return properties_; }
  // Writes only the keys of update. The local copy changes at once; every member,
  // this one included, hears the change when the server has accepted it. Only
  // the master may write another member's table. False when not in a room.
  bool SetCustomProperties(const PropertyTable& update);
  // A value that refers to this member in a property table or call argument.
  ActorRef ref() const { return ActorRef{actorNumber_}; }

  // Used by the client.
  PropertyTable& mutableProperties() { return properties_; }
  void SetNicknameFromServer(std::string nickname) { nickname_ = std::move(nickname); }
  void MarkLeft() { hasLeft_ = true; }

 private:
  NetClient& client_;
  int32_t actorNumber_;
  std::string nickname_;
  PropertyTable properties_;
  bool hasLeft_ = false;
};

}  // namespace net

// NetRoom: the room the client is in: its name, limits, properties and members.
// Owned by the client; valid while the client is in the room.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/client/NetPlayer.h"
#include "net/protocol/Messages.h"

namespace net {

class NetRoom {
 public:
  NetRoom(NetClient& client, const JoinedRoomMsg& joined);

  const std::string& name() const { return name_; }
  int maxPlayers() const { return options_.maxPlayers; }
  int playerCount() const { return static_cast<int>(players_.size()); }
  bool isOpen() const { return options_.isOpen; }
  bool isVisible() const { return options_.isVisible; }
  const std::vector<std::string>& lobbyKeys() const { return options_.lobbyKeys; }
  const PropertyTable& customProperties() const { return options_.customProperties; }
  // Only the master client's writes are accepted; the local copy changes at once.
  bool SetCustomProperties(const PropertyTable& update);
  // Members in the service's order (join order).
  std::vector<NetPlayer*> players() const;
  NetPlayer* GetPlayer(int32_t actorNumber) const;
  int32_t masterClientActor() const { return masterActor_; }

  // Used by the client.
  NetPlayer& AddPlayer(const MemberInfo& member);
  // Moves the member out of the room; it is kept among the departed until
  // PruneDeparted finds nothing that can still refer to it.
  NetPlayer* RemovePlayer(int32_t actorNumber);
  // Frees the departed members for whom stillReferred is false.
  void PruneDeparted(const std::function<bool(int32_t actorNumber)>& stillReferred);
  size_t departedCount() const { return departed_.size(); }
  void SetMasterActor(int32_t actor) { masterActor_ = actor; }
  PropertyTable& mutableProperties() { return options_.customProperties; }
  void SetOptions(const RoomOptions& options) { options_ = options; }
  bool cleanupCacheOnLeave() const { return options_.cleanupCacheOnLeave; }

 private:
  NetClient& client_;
  std::string name_;
  RoomOptions options_;
  int32_t masterActor_ = 0;
  std::vector<std::unique_ptr<NetPlayer>> players_;
  std::vector<std::unique_ptr<NetPlayer>> departed_;
};

}  // namespace net

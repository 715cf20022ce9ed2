// NetCallbacks: what a multiplayer client tells the game. Every callback runs on
// the frame thread, in the network stage of a frame (never inside a game call).
#pragma once

#include <string>

#include "net/protocol/PropertyTable.h"

namespace net {

class NetPlayer;

class NetCallbacks {
 public:
  virtual ~NetCallbacks() = default;
  virtual void OnConnectedToMaster() {}
  virtual void OnConnectionFailed(const std::string& /*reason*/) {}
  virtual void OnDisconnected(const std::string& /*reason*/) {}
  virtual void OnRoomListUpdate() {}
  virtual void OnCreatedRoom() {}
  virtual void OnJoinedRoom() {}
  virtual void OnCreateRoomFailed(int /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinRoomFailed(int /*code*/, const std::string& /*message*/) {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEnteredRoom(NetPlayer& /*player*/) {}
  virtual void OnPlayerLeftRoom(NetPlayer& /*player*/) {}
  virtual void OnRoomPropertiesChanged(const PropertyTable& /*changed*/) {}
  virtual void OnPlayerPropertiesChanged(NetPlayer& /*player*/, const PropertyTable& /*changed*/) {}
  virtual void OnMasterClientSwitched(NetPlayer& /*newMaster*/) {}
  // The link dropped while in a room; the client reconnects by itself and the
  // room, its members and objects stay here meanwhile.
  virtual void OnConnectionInterrupted(const std::string& /*reason*/) {}
  // The server said it is shutting down; the client tries to come back.
  virtual void OnServerShutdown(const std::string& /*detail*/) {}
  // Back in the same seat: same actor number, properties and objects.
  virtual void OnConnectionResumed() {}
  // The seat was gone (the server restarted, or the hold ran out): the client has
  // joined the room of the same name again as a new member, with a new actor
  // number and none of its networked objects.
  virtual void OnRoomRejoined() {}
};

}  // namespace net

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
};

}  // namespace net

// ClientState: the connection states of a multiplayer client.
#pragma once

namespace net {

enum class ClientState {
  Disconnected,   // no connection; Connect* may be called
  Initialising,   // measuring the regions to pick the best one
  Connecting,     // transport connecting and greeting the server
  Connected,      // greeted: in the lobby or in a room
  Disconnecting,  // closing; Disconnected follows
  Reconnecting,   // the link to the server dropped in a room: trying again, the room kept here
};
const char* ToString(ClientState state);

}  // namespace net

// MessageInfo: who sent a call or a state message, and when.
#pragma once

#include <cstdint>

namespace net {

class NetPlayer;
class NetView;

struct MessageInfo {
  NetPlayer* sender = nullptr;  // none when the sender has left
  int32_t senderActor = 0;      // stamped by the server, never taken from the arguments
  double timestamp = 0.0;       // room clock (NetTime) at which the message was sent
  NetView* view = nullptr;
};

}  // namespace net

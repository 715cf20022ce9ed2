// CachedEvent: an object creation or buffered call that a late joiner receives.
#pragma once

#include <cstdint>
#include <variant>

#include "net/protocol/Messages.h"

namespace net {

struct CachedEvent {
  int32_t senderActor = 0;
  int32_t objectViewId = 0;  // the object the event belongs to (instantiation id or call's view)
  size_t bytes = 0;          // on the wire, counted against the member's and the room's cache bounds
  std::variant<InstantiateEventMsg, CallEventMsg> event;
};

}  // namespace net

// CachedEvent: an object creation or buffered call that a late joiner receives.
#pragma once

#include <cstdint>
#include <variant>

#include "net/protocol/Messages.h"

namespace net {

struct CachedEvent {
  int32_t senderActor = 0;
  int32_t objectViewId = 0;  // the object the event belongs to (instantiation id or call's view)
  std::variant<InstantiateEventMsg, CallEventMsg> event;
};

}  // namespace net

// NetObserved: a component whose state a NetView streams. On the owner's client
// OnSerializeView writes (stream.isWriting()); elsewhere it reads what arrived.
#pragma once

#include "net/client/MessageInfo.h"
#include "net/client/NetStream.h"

namespace net {

class NetObserved {
 public:
  virtual ~NetObserved() = default;
  virtual void OnSerializeView(NetStream& stream, const MessageInfo& info) = 0;
};

}  // namespace net

// ViewSynchronization: how a NetView streams its observed state.
#pragma once

namespace net {

enum class ViewSynchronization {
  Off,         // no stream
  Reliable,    // sent reliably, and only when the state changed since the last send
  Unreliable,  // the full state at every send, unreliably
};

}  // namespace net

// FindOversizedFragment: in a datagram ENet has read and not yet taken in, a
// fragment of a packet larger than the host's limit, and the peer that sent it.
// ENet throws such a fragment away without a word and never acknowledges it, so
// the sender's reliable channel stalls until its link times out; seen here, the
// sender can be told why and dropped at once. Internal to net/transport.
#pragma once

#include <enet/enet.h>

#include <cstddef>

namespace net {

struct OversizedFragment {
  ENetPeer* peer = nullptr;  // none: the datagram holds no such fragment
  size_t packetBytes = 0;    // the size of the whole packet the fragment is of
};

// Reads host->receivedData as ENet lays a datagram out, without changing it. A
// compressed datagram, or one of no connected peer at its address, finds none.
OversizedFragment FindOversizedFragment(const ENetHost& host);

}  // namespace net

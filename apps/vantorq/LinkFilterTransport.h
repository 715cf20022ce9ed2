// LinkFilterTransport: a bad network between the client and its room server, for
// trying the game over one. It wraps the real client transport in two ways:
//
// - above it, every packet is held, both ways, for a delay drawn per packet
//   (delayMs ± jitterMs, uniform), and lossPercent of the unreliable ones are
//   dropped; reliable packets and connection events keep their order (each waits
//   at least as long as the one before it), as the real transport guarantees;
// - below it, the real transport connects through a relay of this filter on
//   127.0.0.1, which loses datagramLossPercent of every datagram either way (the
//   real transport sends lost reliable traffic again, as it must on a real
//   link), sends duplicatePercent twice and holds each up to reorderMs more, so
//   that datagrams overtake each other.
//
// Used from the client's one thread; the relay is served in Poll and Flush.
#pragma once

#include <memory>

#include "net/transport/Transport.h"

struct LinkFilterSettings {
  double delayMs = 150.0;
  double jitterMs = 50.0;
  double lossPercent = 20.0;         // of the unreliable packets, above the transport
  double datagramLossPercent = 5.0;  // of every datagram, below it
  double duplicatePercent = 2.0;
  double reorderMs = 40.0;
};

std::unique_ptr<net::ClientTransport> CreateLinkFilterTransport(std::unique_ptr<net::ClientTransport> inner,
                                                                const LinkFilterSettings& settings);

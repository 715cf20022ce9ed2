// LinkFilterTransport: a bad network between the client and its room server, for
// trying the game over one. It wraps the real client transport in two ways:
//
// - below it, the real transport connects through a relay of this filter on
//   127.0.0.1, which loses datagramLossPercent of every datagram either way
//   (handshakes, resends and acknowledgements alike: the real transport sends
//   lost reliable traffic again, as it must on a real link), holds each for a
//   delay drawn per datagram (datagramDelayMs +- datagramJitterMs, uniform, so
//   that datagrams overtake each other) and sends duplicatePercent twice;
// - above it, when asked, every packet is held, both ways, for a delay drawn per
//   packet (delayMs +- jitterMs), and lossPercent of the unreliable ones are
//   dropped; reliable packets and connection events keep their order (each
//   waits at least as long as the one before it), as the real transport
//   guarantees.
//
// The defaults are the relay's alone: a third of every datagram lost, 150 +- 50
// ms each way. Used from the client's one thread; the relay is served in Poll
// and Flush.
#pragma once

#include <memory>

#include "net/transport/Transport.h"

struct LinkFilterSettings {
  double delayMs = 0.0;  // of each packet, above the transport
  double jitterMs = 0.0;
  double lossPercent = 0.0;           // of the unreliable packets, above the transport
  double datagramLossPercent = 30.0;  // of every datagram, below it
  double duplicatePercent = 2.0;
  double datagramDelayMs = 150.0;  // of each datagram, below it
  double datagramJitterMs = 50.0;
};

std::unique_ptr<net::ClientTransport> CreateLinkFilterTransport(std::unique_ptr<net::ClientTransport> inner,
                                                                const LinkFilterSettings& settings);

// LinkFilterTransport: a bad network between the client and its room server, for
// trying the game over one: it wraps the real client transport and holds every
// packet, both ways, for a delay drawn per packet (delayMs ± jitterMs, uniform),
// and drops lossPercent of the unreliable ones. Reliable packets and connection
// events keep their order (each waits at least as long as the one before it), as
// the real transport guarantees; they are never dropped here, since the layer
// below already resends what the wire loses. Used from the client's one thread.
#pragma once

#include <memory>

#include "net/transport/Transport.h"

struct LinkFilterSettings {
  double delayMs = 150.0;
  double jitterMs = 50.0;
  double lossPercent = 20.0;
};

std::unique_ptr<net::ClientTransport> CreateLinkFilterTransport(std::unique_ptr<net::ClientTransport> inner,
                                                                const LinkFilterSettings& settings);

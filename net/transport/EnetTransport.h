// ENet over UDP: the transports for real use. Only these factories are public, so
// no ENet header reaches the users of the multiplayer service.
//
// Channel 0 carries reliable packets, channel 1 unreliable sequenced ones. Packet
// and waiting-data limits are lowered from ENet's 32 MiB to the protocol's own.
// Addresses are "host:port".
#pragma once

#include <memory>
#include <string>

#include "net/transport/Transport.h"

namespace net {

struct EnetServerSettings {
  std::string host = "0.0.0.0";
  int port = 5055;  // 0: a free port the system picks (listenPort() tells which)
  int maxPeers = 1024;
  int peerTimeoutMs = 10000;  // a silent peer is dropped after this long
};

// None (and an error line) when the port cannot be bound.
std::unique_ptr<ServerTransport> CreateEnetServerTransport(const EnetServerSettings& settings);
// connectTimeoutMs bounds the handshake; once connected, the link is dropped
// when nothing it sent has been acknowledged for linkTimeoutMs, as long as the
// server's default peer time-out. With resends at most 500 ms apart that is
// some twenty resends: a link that loses a third of its datagrams lives through
// it (ENet's own 5 s, with resends ever further apart, dropped such links), and a
// client whose server died still notices well within the time its seat is held.
std::unique_ptr<ClientTransport> CreateEnetClientTransport(int connectTimeoutMs = 5000, int linkTimeoutMs = 10000);

}  // namespace net

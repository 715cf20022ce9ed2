// ClientSettings: where the regions are and how a client talks to them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/client/RegionStore.h"
#include "net/transport/Transport.h"

namespace net {

struct RegionAddress {
  std::string code;     // "eu", "us", ...
  std::string address;  // transport address: "host:port" for UDP, a name for loopback
};

struct ClientSettings {
  std::vector<RegionAddress> regions;
  // Makes a new transport for each connection (and for each region probe).
  std::function<std::unique_ptr<ClientTransport>()> transportFactory;
  // Where the best region is remembered between runs; none: nowhere, and every
  // ConnectToBestRegion measures the regions. Not owned; it must outlive the client.
  RegionStore* regionStore = nullptr;
  bool rememberBestRegion = true;  // false: the store is read but never written
  std::string nickname;
  int sendRate = 10;                 // state-stream messages per second of each view
  double pingIntervalSeconds = 1.0;  // round-trip probes while connected
  int regionPingCount = 3;           // probes per region when picking the best
  double connectTimeoutSeconds = 10.0;
  // How long a join keeps trying to reach the shard that holds its room (each
  // attempt bounded by connectTimeoutSeconds, with the retry backoff between
  // attempts) before it fails with ShardUnreachable; the first connection to a
  // region is tried as long before OnConnectionFailed.
  double joinTimeoutSeconds = 30.0;
  // How long a client whose link dropped in a room keeps trying to return to its
  // seat (the server holds it as long), backing off between attempts.
  double reconnectWindowSeconds = 45.0;
  double firstRetrySeconds = 0.5;  // doubled after each failed attempt
  double maxRetrySeconds = 8.0;
};

}  // namespace net

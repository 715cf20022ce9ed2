// ServerMetrics: what operators watch of a room server, in the Prometheus text
// format (version 0.0.4), and the warning that states are being shed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/server/RoomServer.h"

namespace net {

// One shard's counts at one moment, with its transport's.
struct ShardSample {
  ServerStats stats;
  uint64_t bytesSent = 0;
  uint64_t bytesReceived = 0;
  uint64_t datagramsSent = 0;
};

struct DirectorySample {
  bool present = false;  // the server has a directory
  bool reachable = false;
  uint64_t errors = 0;
};

// Every metric, labelled by shard (and by reason for refusals and drops).
std::string RenderMetrics(const std::vector<ShardSample>& shards, const DirectorySample& directory);

// Shedding is not silent: once a period while states are shed, a warning with
// the share of the relayed states that were thrown away within it.
class ShedWatch {
 public:
  explicit ShedWatch(double periodSeconds = 60.0) : periodSeconds_(periodSeconds) {}
  // The totals so far at nowSeconds; the line to log when a period has ended
  // with states shed in it.
  std::optional<std::string> Check(double nowSeconds, uint64_t shed, uint64_t offered);

 private:
  double periodSeconds_;
  double periodStart_ = -1.0;
  uint64_t shedAtStart_ = 0;
  uint64_t offeredAtStart_ = 0;
};

}  // namespace net

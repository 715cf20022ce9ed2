// RegionProbe: one region measured while picking the best region.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "net/transport/Transport.h"

namespace net {

struct RegionProbe {
  std::string code;
  std::unique_ptr<ClientTransport> transport;
  bool connected = false;
  bool done = false;
  int pongs = 0;
  int64_t startMicros = 0;
  double bestRttMs = -1.0;  // -1: no answer
};

}  // namespace net

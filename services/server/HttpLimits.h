// The bounds of vantorq-services' HTTP layer: connections, deadlines and the size
// of a request's head and body. Read from the config (ServicesConfig).
#pragma once

#include <cstddef>

namespace services {

struct HttpLimits {
  int maxConnections = 2048;           // open connections in total; more are closed at once
  int maxConnectionsPerAddress = 128;  // open connections from one peer address
  int handshakeTimeoutMs = 5000;       // the TLS handshake completes within this
  int headTimeoutMs = 10000;           // a new connection's first request head arrives within this
  int keepAliveIdleMs = 5000;          // a kept-alive connection's next head arrives within this
  int bodyTimeoutMs = 10000;           // the body, after its head
  int writeTimeoutMs = 10000;          // an answer is taken by the peer within this
  size_t maxRequestLineBytes = 2048;   // longer: 414
  size_t maxHeaderBytes = 16 * 1024;   // request line and header lines together; more: 431
  size_t maxHeaderCount = 64;          // header lines; more: 431
  size_t maxBodyBytes = 64 * 1024;     // more: 413
};

}  // namespace services

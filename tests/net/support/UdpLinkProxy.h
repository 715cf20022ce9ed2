// UdpLinkProxy: a UDP relay on 127.0.0.1 between clients and one server port that
// delays every datagram and, when asked, loses, duplicates or reorders them: a
// slow or bad link for tests over real UDP. Each client address gets a socket of
// its own towards the server, so the server sees one peer per client.
//
// Runs on a thread of its own for as long as the object lives.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace net::test {

struct LinkFaults {
  double delayMs = 0.0;           // each way
  double jitterMs = 0.0;          // each datagram's delay is delayMs ± up to this (so datagrams reorder)
  double lossPercent = 0.0;       // of every datagram, either way
  double duplicatePercent = 0.0;  // datagrams sent twice
  uint32_t seed = 1;
};

class UdpLinkProxy {
 public:
  UdpLinkProxy(int serverPort, LinkFaults faults);
  ~UdpLinkProxy();
  UdpLinkProxy(const UdpLinkProxy&) = delete;
  UdpLinkProxy& operator=(const UdpLinkProxy&) = delete;

  // The port clients send to; 0 when no socket could be bound.
  int port() const { return port_; }
  uint64_t datagramsLost() const { return lost_; }

 private:
  void Run();
  int serverPort_;
  LinkFaults faults_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> lost_{0};
  std::thread thread_;
};

}  // namespace net::test

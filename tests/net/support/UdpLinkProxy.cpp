// UdpLinkProxy: datagrams wait in a queue ordered by their release time.
#include "tests/net/support/UdpLinkProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <vector>

namespace net::test {
namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

int BoundSocket(int port) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  sockaddr_in address = Loopback(port);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

struct Datagram {
  int fromFd;  // the socket it leaves by
  sockaddr_in to;
  std::vector<uint8_t> bytes;
};

// A client address as a key.
uint64_t KeyOf(const sockaddr_in& a) { return (uint64_t{a.sin_addr.s_addr} << 16) | a.sin_port; }

}  // namespace

UdpLinkProxy::UdpLinkProxy(int serverPort, LinkFaults faults) : serverPort_(serverPort), faults_(faults) {
  listenFd_ = BoundSocket(0);
  if (listenFd_ < 0) return;
  sockaddr_in bound{};
  socklen_t size = sizeof bound;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &size);
  port_ = ntohs(bound.sin_port);
  thread_ = std::thread([this] { Run(); });
}

UdpLinkProxy::~UdpLinkProxy() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) close(listenFd_);
}

void UdpLinkProxy::Run() {
  std::mt19937 random(faults_.seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::multimap<Clock::time_point, Datagram> queue;
  std::map<uint64_t, int> upstreamOf;   // client address -> its socket towards the server
  std::map<int, sockaddr_in> clientOf;  // that socket -> the client's address
  const sockaddr_in server = Loopback(serverPort_);
  std::vector<uint8_t> buffer(65536);
  auto schedule = [&](int fromFd, const sockaddr_in& to, const uint8_t* data, size_t length) {
    if (unit(random) * 100.0 < faults_.lossPercent) {
      ++lost_;
      return;
    }
    const int copies = unit(random) * 100.0 < faults_.duplicatePercent ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
      const double ms = std::max(0.0, faults_.delayMs + (unit(random) * 2.0 - 1.0) * faults_.jitterMs);
      const auto at = Clock::now() + std::chrono::microseconds(static_cast<int64_t>(ms * 1000.0));
      queue.emplace(at, Datagram{fromFd, to, std::vector<uint8_t>(data, data + length)});
    }
  };
  while (!stop_) {
    std::vector<pollfd> fds{{listenFd_, POLLIN, 0}};
    for (const auto& [fd, client] : clientOf) fds.push_back({fd, POLLIN, 0});
    int waitMs = 5;
    if (!queue.empty()) {
      const auto until = std::chrono::duration_cast<std::chrono::milliseconds>(queue.begin()->first - Clock::now());
      waitMs = static_cast<int>(std::clamp<int64_t>(until.count(), 0, 5));
    }
    poll(fds.data(), fds.size(), waitMs);
    for (const pollfd& p : fds) {
      if ((p.revents & POLLIN) == 0) continue;
      for (;;) {
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t got = recvfrom(p.fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (got < 0) break;
        if (p.fd == listenFd_) {
          int& upstream = upstreamOf[KeyOf(from)];
          if (upstream == 0) {
            upstream = BoundSocket(0);
            clientOf[upstream] = from;
          }
          if (upstream > 0) schedule(upstream, server, buffer.data(), static_cast<size_t>(got));
        } else {
          schedule(listenFd_, clientOf[p.fd], buffer.data(), static_cast<size_t>(got));
        }
      }
    }
    const auto now = Clock::now();
    while (!queue.empty() && queue.begin()->first <= now) {
      const Datagram& d = queue.begin()->second;
      sendto(d.fromFd, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&d.to), sizeof d.to);
      queue.erase(queue.begin());
    }
  }
  for (const auto& [fd, client] : clientOf) close(fd);
}

}  // namespace net::test

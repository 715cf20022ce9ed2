// LinkFilterTransport: two queues ordered by due time in front of the real
// transport, and a datagram relay behind it.
#include "LinkFilterTransport.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using Clock = std::chrono::steady_clock;

// A UDP relay between the real transport (on a socket of 127.0.0.1) and the
// server: what passes loses, doubles and reorders datagrams. Non-blocking; served
// by Pump from the client's thread.
class DatagramRelay {
 public:
  DatagramRelay(const LinkFilterSettings& settings, std::mt19937_64& random) : settings_(settings), random_(random) {}
  ~DatagramRelay() {
    if (local_ >= 0) close(local_);
    if (remote_ >= 0) close(remote_);
  }
  // The address the real transport is to connect to instead of server; empty
  // when the server's address cannot be resolved or no socket can be had.
  std::string Open(const std::string& server) {
    const size_t colon = server.rfind(':');
    if (colon == std::string::npos) return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(server.substr(0, colon).c_str(), server.substr(colon + 1).c_str(), &hints, &found) != 0) return {};
    server_ = *reinterpret_cast<sockaddr_in*>(found->ai_addr);
    freeaddrinfo(found);
    local_ = Bound();
    remote_ = Bound();
    if (local_ < 0 || remote_ < 0) return {};
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    getsockname(local_, reinterpret_cast<sockaddr*>(&bound), &size);
    return "127.0.0.1:" + std::to_string(ntohs(bound.sin_port));
  }
  // Takes in what waits on both sockets and sends on what is due.
  void Pump() {
    if (local_ < 0) return;
    Receive(local_, /*towardsServer=*/true);
    Receive(remote_, /*towardsServer=*/false);
    const auto now = Clock::now();
    while (!due_.empty() && due_.begin()->first <= now) {
      const Datagram& d = due_.begin()->second;
      const sockaddr_in& to = d.towardsServer ? server_ : transport_;
      sendto(d.towardsServer ? remote_ : local_, d.bytes.data(), d.bytes.size(), 0,
             reinterpret_cast<const sockaddr*>(&to), sizeof to);
      due_.erase(due_.begin());
    }
  }

 private:
  struct Datagram {
    bool towardsServer;
    std::vector<uint8_t> bytes;
  };
  static int Bound() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    if (fd >= 0) close(fd);
    return -1;
  }
  double Percent() { return std::uniform_real_distribution<double>(0.0, 100.0)(random_); }
  void Receive(int fd, bool towardsServer) {
    uint8_t buffer[4096];
    for (;;) {
      sockaddr_in from{};
      socklen_t size = sizeof from;
      const ssize_t got = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
      if (got < 0) return;
      if (towardsServer) transport_ = from;  // the real transport's own socket
      if (Percent() < settings_.datagramLossPercent) continue;
      const int copies = Percent() < settings_.duplicatePercent ? 2 : 1;
      for (int i = 0; i < copies; ++i) {
        const double holdMs = std::max(
            0.0, settings_.datagramDelayMs + std::uniform_real_distribution<double>(
                                                 -settings_.datagramJitterMs, settings_.datagramJitterMs)(random_));
        due_.emplace(Clock::now() + std::chrono::microseconds(static_cast<int64_t>(holdMs * 1000.0)),
                     Datagram{towardsServer, std::vector<uint8_t>(buffer, buffer + got)});
      }
    }
  }
  LinkFilterSettings settings_;
  std::mt19937_64& random_;
  int local_ = -1;   // the real transport sends here
  int remote_ = -1;  // and this one sends to the server
  sockaddr_in server_{};
  sockaddr_in transport_{};
  std::multimap<Clock::time_point, Datagram> due_;
};

class LinkFilterTransport : public net::ClientTransport {
 public:
  LinkFilterTransport(std::unique_ptr<net::ClientTransport> inner, const LinkFilterSettings& settings)
      : inner_(std::move(inner)), settings_(settings), random_(std::random_device{}()), relay_(settings, random_) {}

  // The real transport goes through the relay when the address is one it can reach.
  bool Connect(const std::string& address) override {
    const std::string relayed = relay_.Open(address);
    if (relayed.empty()) {
      engine::Log::Warning("net: bad link: no relay to " + address + "; datagrams pass unharmed");
      return inner_->Connect(address);
    }
    return inner_->Connect(relayed);
  }

  void Poll(std::vector<net::TransportEvent>& events, int timeoutMs) override {
    relay_.Pump();
    SendDue();
    std::vector<net::TransportEvent> arrived;
    inner_->Poll(arrived, timeoutMs);
    for (net::TransportEvent& event : arrived) {
      const bool unreliable =
          event.kind == net::TransportEvent::Kind::Received && event.delivery == net::Delivery::Unreliable;
      if (unreliable && Lost()) continue;
      incoming_.push_back({DueTime(unreliable, lastIncomingReliable_), std::move(event), {}, {}});
    }
    const auto now = Clock::now();
    std::stable_sort(incoming_.begin(), incoming_.end(), [](const Held& a, const Held& b) { return a.due < b.due; });
    while (!incoming_.empty() && incoming_.front().due <= now) {
      events.push_back(std::move(incoming_.front().event));
      incoming_.pop_front();
    }
  }

  void Send(const std::vector<uint8_t>& bytes, net::Delivery delivery) override {
    const bool unreliable = delivery == net::Delivery::Unreliable;
    if (unreliable && Lost()) return;
    outgoing_.push_back({DueTime(unreliable, lastOutgoingReliable_), {}, bytes, delivery});
  }

  // Goodbye goes out after what is still held, so the server sees every packet first.
  void Disconnect() override {
    for (Held& held : outgoing_) inner_->Send(held.bytes, held.delivery);
    outgoing_.clear();
    inner_->Disconnect();
  }

  void Flush() override {
    SendDue();
    inner_->Flush();
    relay_.Pump();
  }

  uint64_t bytesSent() const override { return inner_->bytesSent(); }
  uint64_t bytesReceived() const override { return inner_->bytesReceived(); }

 private:
  struct Held {
    Clock::time_point due;
    net::TransportEvent event;   // incoming
    std::vector<uint8_t> bytes;  // outgoing
    net::Delivery delivery = net::Delivery::Reliable;
  };

  bool Lost() { return std::uniform_real_distribution<double>(0.0, 100.0)(random_) < settings_.lossPercent; }

  // Unreliable packets may overtake each other; ordered ones wait for the one before.
  Clock::time_point DueTime(bool unreliable, Clock::time_point& lastOrdered) {
    const double ms = std::max(0.0, settings_.delayMs + std::uniform_real_distribution<double>(
                                                            -settings_.jitterMs, settings_.jitterMs)(random_));
    Clock::time_point due = Clock::now() + std::chrono::microseconds(static_cast<int64_t>(ms * 1000.0));
    if (!unreliable) {
      due = std::max(due, lastOrdered);
      lastOrdered = due;
    }
    return due;
  }

  void SendDue() {
    std::stable_sort(outgoing_.begin(), outgoing_.end(), [](const Held& a, const Held& b) { return a.due < b.due; });
    const auto now = Clock::now();
    while (!outgoing_.empty() && outgoing_.front().due <= now) {
      inner_->Send(outgoing_.front().bytes, outgoing_.front().delivery);
      outgoing_.pop_front();
    }
  }

  std::unique_ptr<net::ClientTransport> inner_;
  LinkFilterSettings settings_;
  std::mt19937_64 random_;
  std::deque<Held> incoming_;
  std::deque<Held> outgoing_;
  Clock::time_point lastIncomingReliable_{};
  Clock::time_point lastOutgoingReliable_{};
  DatagramRelay relay_;
};

}  // namespace

std::unique_ptr<net::ClientTransport> CreateLinkFilterTransport(std::unique_ptr<net::ClientTransport> inner,
                                                                const LinkFilterSettings& settings) {
  return std::make_unique<LinkFilterTransport>(std::move(inner), settings);
}

// LoopbackNetwork: an in-process network for tests. Servers listen on names,
// clients connect to them, and packets arrive after the simulated delay on the
// given clock (a ManualClock makes every run the same).
//
// Reliable packets keep their order and are never lost; unreliable ones may be
// lost and, with reorder on, overtake each other. Thread-safe, though tests drive
// it from one thread. The network must outlive its transports.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "engine/core/Clock.h"
#include "net/transport/LinkConditions.h"
#include "net/transport/Transport.h"

namespace net {

class LoopbackNetwork {
 public:
  explicit LoopbackNetwork(const engine::Clock& clock, LinkConditions conditions = {});
  ~LoopbackNetwork();

  // A server transport listening on address; none when the address is taken.
  // extraDelayMs lengthens every trip to and from this server (a far region).
  std::unique_ptr<ServerTransport> Listen(const std::string& address, double extraDelayMs = 0.0);
  // link names the client's own link, for SetLinkDown.
  std::unique_ptr<ClientTransport> CreateClient(const std::string& link = {});

  // Cuts a client's link (or brings it back). While down, its reliable packets wait
  // and its unreliable ones are lost, as over a real network; a link down longer
  // than the conditions' linkTimeoutMs times out at both ends; connecting over a
  // down link fails.
  void SetLinkDown(const std::string& link, bool down);

  void SetConditions(const LinkConditions& conditions);
  const engine::Clock& clock() const { return clock_; }

  // Internal wiring of the loopback transports.
  struct Packet {
    int64_t dueMicros = 0;
    uint64_t order = 0;
    TransportEvent event;
  };
  struct Endpoint;
  std::mutex& mutex() { return mutex_; }
  void Deliver(Endpoint& to, TransportEvent event, bool unreliable);
  void TakeDue(Endpoint& from, std::vector<TransportEvent>& events);
  bool IsLinkDown(const std::string& link) const;
  // Times out the links that have been down too long.
  void ExpireDownLinks();
  void Register(const std::shared_ptr<Endpoint>& client);
  size_t InboxBytes(const Endpoint& endpoint) const;
  std::shared_ptr<Endpoint> FindListener(const std::string& address);
  void RemoveListener(const std::string& address);

 private:
  const engine::Clock& clock_;
  LinkConditions conditions_;
  std::mt19937_64 random_;
  std::mutex mutex_;
  std::map<std::string, std::weak_ptr<Endpoint>> listeners_;
  std::map<std::string, int64_t> downSince_;  // link -> when it went down
  std::vector<std::weak_ptr<Endpoint>> clients_;
  uint64_t nextOrder_ = 0;
};

}  // namespace net

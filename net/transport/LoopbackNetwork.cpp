// LoopbackNetwork: delayed, optionally lossy delivery between in-process peers.
#include "net/transport/LoopbackNetwork.h"

#include <algorithm>

namespace net {

struct LoopbackNetwork::Endpoint {
  std::vector<Packet> inbox;
  int64_t lastReliableDue = 0;
  int64_t lastUnreliableDue = 0;
  // Server side: the connected clients. Client side: the server and our id there.
  std::map<PeerId, std::weak_ptr<Endpoint>> peers;
  PeerId nextPeer = 1;
  std::weak_ptr<Endpoint> server;
  PeerId idAtServer = 0;
  bool connected = false;
  double extraDelayMs = 0.0;
  uint64_t bytesSent = 0;
  uint64_t bytesReceived = 0;
  std::string link;  // client side: its link name
};

namespace {

TransportEvent MakeEvent(TransportEvent::Kind kind, PeerId peer, std::string reason = {}, bool clean = false) {
  TransportEvent e;
  e.kind = kind;
  e.peer = peer;
  e.reason = std::move(reason);
  e.clean = clean;
  return e;
}

class LoopbackServer : public ServerTransport {
 public:
  LoopbackServer(LoopbackNetwork& network, std::string address, std::shared_ptr<LoopbackNetwork::Endpoint> self)
      : network_(network), address_(std::move(address)), self_(std::move(self)) {}
  ~LoopbackServer() override {
    std::lock_guard lock(network_.mutex());
    for (auto& [id, peer] : self_->peers) {
      if (auto client = peer.lock()) {
        client->connected = false;
        network_.Deliver(*client, MakeEvent(TransportEvent::Kind::Disconnected, 0, "server closed"), false);
      }
    }
    network_.RemoveListener(address_);
  }
  void Poll(std::vector<TransportEvent>& events, int) override {
    std::lock_guard lock(network_.mutex());
    network_.ExpireDownLinks();
    network_.TakeDue(*self_, events);
  }
  size_t PendingBytes(PeerId peer) const override {
    std::lock_guard lock(network_.mutex());
    auto it = self_->peers.find(peer);
    auto client = it != self_->peers.end() ? it->second.lock() : nullptr;
    return client ? network_.InboxBytes(*client) : 0;
  }
  void Abort(PeerId peer) override {
    {
      std::lock_guard lock(network_.mutex());
      auto it = self_->peers.find(peer);
      if (auto client = it != self_->peers.end() ? it->second.lock() : nullptr) client->inbox.clear();
    }
    Disconnect(peer);
  }
  void Send(PeerId peer, const std::vector<uint8_t>& bytes, Delivery delivery) override {
    std::lock_guard lock(network_.mutex());
    auto it = self_->peers.find(peer);
    if (it == self_->peers.end()) return;
    auto client = it->second.lock();
    if (!client) return;
    TransportEvent e = MakeEvent(TransportEvent::Kind::Received, 0);
    e.bytes = bytes;
    e.delivery = delivery;
    self_->bytesSent += bytes.size();
    network_.Deliver(*client, std::move(e), delivery == Delivery::Unreliable);
  }
  void Disconnect(PeerId peer) override {
    std::lock_guard lock(network_.mutex());
    auto it = self_->peers.find(peer);
    if (it == self_->peers.end()) return;
    if (auto client = it->second.lock()) {
      client->connected = false;
      network_.Deliver(*client, MakeEvent(TransportEvent::Kind::Disconnected, 0, "closed by server"), false);
    }
    self_->peers.erase(it);
    network_.Deliver(*self_, MakeEvent(TransportEvent::Kind::Disconnected, peer, "closed by server"), false);
  }
  void Flush() override {}
  uint64_t bytesSent() const override { return self_->bytesSent; }
  uint64_t bytesReceived() const override { return self_->bytesReceived; }

 private:
  LoopbackNetwork& network_;
  std::string address_;
  std::shared_ptr<LoopbackNetwork::Endpoint> self_;
};

class LoopbackClient : public ClientTransport {
 public:
  LoopbackClient(LoopbackNetwork& network, const std::string& link)
      : network_(network), self_(std::make_shared<LoopbackNetwork::Endpoint>()) {
    self_->link = link;
    network_.Register(self_);
  }
  ~LoopbackClient() override { Disconnect(); }

  bool Connect(const std::string& address) override {
    auto server = network_.FindListener(address);
    std::lock_guard lock(network_.mutex());
    if (network_.IsLinkDown(self_->link)) {
      network_.Deliver(*self_, MakeEvent(TransportEvent::Kind::Disconnected, 0, "no route to " + address), false);
      return true;
    }
    if (!server) {
      network_.Deliver(*self_, MakeEvent(TransportEvent::Kind::Disconnected, 0, "no server at " + address), false);
      return true;
    }
    const PeerId id = server->nextPeer++;
    server->peers[id] = self_;
    self_->server = server;
    self_->idAtServer = id;
    self_->connected = true;
    self_->extraDelayMs = server->extraDelayMs;
    network_.Deliver(*server, MakeEvent(TransportEvent::Kind::Connected, id), false);
    network_.Deliver(*self_, MakeEvent(TransportEvent::Kind::Connected, 0), false);
    return true;
  }
  void Poll(std::vector<TransportEvent>& events, int) override {
    std::lock_guard lock(network_.mutex());
    network_.ExpireDownLinks();
    network_.TakeDue(*self_, events);
  }
  void Send(const std::vector<uint8_t>& bytes, Delivery delivery) override {
    std::lock_guard lock(network_.mutex());
    auto server = self_->server.lock();
    if (!server || !self_->connected) return;
    TransportEvent e = MakeEvent(TransportEvent::Kind::Received, self_->idAtServer);
    e.bytes = bytes;
    e.delivery = delivery;
    self_->bytesSent += bytes.size();
    network_.Deliver(*server, std::move(e), delivery == Delivery::Unreliable);
  }
  void Disconnect() override {
    std::lock_guard lock(network_.mutex());
    auto server = self_->server.lock();
    if (server && self_->connected) {
      server->peers.erase(self_->idAtServer);
      network_.Deliver(
          *server, MakeEvent(TransportEvent::Kind::Disconnected, self_->idAtServer, "closed by client", true), false);
      network_.Deliver(*self_, MakeEvent(TransportEvent::Kind::Disconnected, 0, "closed by client"), false);
    }
    self_->connected = false;
    self_->server.reset();
  }
  void Flush() override {}
  uint64_t bytesSent() const override { return self_->bytesSent; }
  uint64_t bytesReceived() const override { return self_->bytesReceived; }

 private:
  LoopbackNetwork& network_;
  std::shared_ptr<LoopbackNetwork::Endpoint> self_;
};

}  // namespace

LoopbackNetwork::LoopbackNetwork(const engine::Clock& clock, LinkConditions conditions)
    : clock_(clock), conditions_(conditions), random_(conditions.seed) {}

LoopbackNetwork::~LoopbackNetwork() = default;

std::unique_ptr<ServerTransport> LoopbackNetwork::Listen(const std::string& address, double extraDelayMs) {
  std::lock_guard lock(mutex_);
  auto& slot = listeners_[address];
  if (!slot.expired()) return nullptr;
  auto endpoint = std::make_shared<Endpoint>();
  endpoint->extraDelayMs = extraDelayMs;
  slot = endpoint;
  return std::make_unique<LoopbackServer>(*this, address, endpoint);
}

std::unique_ptr<ClientTransport> LoopbackNetwork::CreateClient(const std::string& link) {
  return std::make_unique<LoopbackClient>(*this, link);
}

void LoopbackNetwork::Register(const std::shared_ptr<Endpoint>& client) {
  std::lock_guard lock(mutex_);
  std::erase_if(clients_, [](const auto& c) { return c.expired(); });
  clients_.push_back(client);
}

void LoopbackNetwork::SetLinkDown(const std::string& link, bool down) {
  std::lock_guard lock(mutex_);
  if (down) {
    downSince_.emplace(link, clock_.NowMicroseconds());
  } else {
    downSince_.erase(link);
  }
}

bool LoopbackNetwork::IsLinkDown(const std::string& link) const { return !link.empty() && downSince_.contains(link); }

size_t LoopbackNetwork::InboxBytes(const Endpoint& endpoint) const {
  size_t bytes = 0;
  for (const Packet& p : endpoint.inbox) bytes += p.event.bytes.size();
  return bytes;
}

// Both ends of a link down too long hear of it as a lost connection, as a real
// transport's time-out would tell them.
void LoopbackNetwork::ExpireDownLinks() {
  if (downSince_.empty() || conditions_.linkTimeoutMs <= 0) return;
  const int64_t limit = static_cast<int64_t>(conditions_.linkTimeoutMs * 1000.0);
  for (auto& weak : clients_) {
    auto client = weak.lock();
    if (!client || !client->connected) continue;
    auto down = downSince_.find(client->link);
    if (down == downSince_.end() || clock_.NowMicroseconds() - down->second < limit) continue;
    client->connected = false;
    client->inbox.clear();
    if (auto server = client->server.lock()) {
      server->peers.erase(client->idAtServer);
      server->inbox.push_back({clock_.NowMicroseconds(), nextOrder_++,
                               MakeEvent(TransportEvent::Kind::Disconnected, client->idAtServer, "peer timed out")});
    }
    client->server.reset();
    client->inbox.push_back(
        {clock_.NowMicroseconds(), nextOrder_++, MakeEvent(TransportEvent::Kind::Disconnected, 0, "timed out")});
  }
}

void LoopbackNetwork::SetConditions(const LinkConditions& conditions) {
  std::lock_guard lock(mutex_);
  conditions_ = conditions;
  random_.seed(conditions.seed);
}

std::shared_ptr<LoopbackNetwork::Endpoint> LoopbackNetwork::FindListener(const std::string& address) {
  std::lock_guard lock(mutex_);
  auto it = listeners_.find(address);
  return it == listeners_.end() ? nullptr : it->second.lock();
}

void LoopbackNetwork::RemoveListener(const std::string& address) { listeners_.erase(address); }

void LoopbackNetwork::Deliver(Endpoint& to, TransportEvent event, bool unreliable) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  if (unreliable && IsLinkDown(to.link)) return;
  if (unreliable && conditions_.lossPercent > 0.0 && unit(random_) * 100.0 < conditions_.lossPercent) return;
  const double delayMs = conditions_.delayMs + to.extraDelayMs + conditions_.jitterMs * unit(random_);
  int64_t due = clock_.NowMicroseconds() + static_cast<int64_t>(delayMs * 1000.0);
  // Reliable packets never overtake each other; unreliable ones only with reorder on.
  if (!unreliable) {
    due = std::max(due, to.lastReliableDue);
    to.lastReliableDue = due;
  } else if (!conditions_.reorder) {
    due = std::max(due, to.lastUnreliableDue);
    to.lastUnreliableDue = due;
  }
  to.inbox.push_back({due, nextOrder_++, std::move(event)});
}

void LoopbackNetwork::TakeDue(Endpoint& from, std::vector<TransportEvent>& events) {
  const int64_t now = clock_.NowMicroseconds();
  std::vector<Packet> due;
  // Over a down link nothing arrives; reliable packets wait for it to come back.
  const bool clientDown = IsLinkDown(from.link);
  std::erase_if(from.inbox, [&](Packet& p) {
    if (p.dueMicros > now) return false;
    // A lost or failed connection is heard at this end whatever the link does.
    const bool localNews = p.event.kind == TransportEvent::Kind::Disconnected;
    if (clientDown && !localNews) return false;
    if (p.event.kind == TransportEvent::Kind::Received && p.event.peer != 0) {
      auto sender = from.peers.find(p.event.peer);
      auto client = sender != from.peers.end() ? sender->second.lock() : nullptr;
      if (client && IsLinkDown(client->link)) return false;
    }
    due.push_back(std::move(p));
    return true;
  });
  std::sort(due.begin(), due.end(), [](const Packet& a, const Packet& b) {
    return a.dueMicros != b.dueMicros ? a.dueMicros < b.dueMicros : a.order < b.order;
  });
  for (auto& p : due) {
    from.bytesReceived += p.event.bytes.size();
    events.push_back(std::move(p.event));
  }
}

}  // namespace net

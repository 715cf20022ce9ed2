// ENet transports: one host per side, serviced from Poll on the caller's thread.
#include "net/transport/EnetTransport.h"

#include <enet/enet.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "net/protocol/Protocol.h"
#include "net/transport/EnetOversizedFragments.h"

namespace net {
namespace {

constexpr size_t kChannelCount = 2;
constexpr uint8_t kReliableChannel = 0;
constexpr uint8_t kUnreliableChannel = 1;
// Waiting data per peer: enough for a burst of full packets, far below 32 MiB.
constexpr size_t kMaxWaitingDataBytes = 256 * 1024;
// ENet's packet limit is the protocol's own: no larger packet is reassembled (nor
// its buffer taken). ENet throws away a fragment of a larger one without a word,
// so the server watches the datagrams for such fragments and says who sent them.
constexpr size_t kMaxTransportPacketBytes = WireLimits::kMaxPacketBytes;
// States waiting for one peer between two flushes: several datagrams' worth, far
// more than a room's streams send within a tick. An overloaded server's ticks
// stretch; the oldest waiting states are shed then, so that its time goes to the
// newest state of each stream rather than to a backlog no one will use.
constexpr size_t kMaxWaitingStateBytes = 16 * 1024;
// The server's socket buffers. ENet asks for 256 KiB, a few milliseconds of a
// busy server's traffic: a stall of the server's thread (another process on its
// core, a long flush) overflowed the receive buffer and the kernel dropped what
// arrived, states and calls alike. Not larger: a backlog in the buffer is latency.
// The kernel caps the size at net.core.rmem_max and wmem_max.
constexpr int kServerSocketBufferBytes = 2 * 1024 * 1024;
// Free slots ENet walks above the highest one in use. A connection takes the
// lowest free slot; more connections than this within one service round wait
// for ENet's retry of the connect (half a second).
constexpr size_t kSpareWalkedSlots = 64;
// Service rounds in one poll at most; each connect or disconnect ends a round.
constexpr int kMaxServiceRoundsPerPoll = 256;
// The data of a disconnect: a client that says goodbye, not a lost link.
constexpr enet_uint32 kGoodbye = 1;

// enet_initialize once per process, for as long as any host lives.
class EnetLibrary {
 public:
  static bool Acquire() {
    std::lock_guard lock(mutex_);
    if (users_ == 0 && enet_initialize() != 0) {
      engine::Log::Error("net: enet_initialize failed");
      return false;
    }
    ++users_;
    return true;
  }
  static void Release() {
    std::lock_guard lock(mutex_);
    if (--users_ == 0) enet_deinitialize();
  }

 private:
  static inline std::mutex mutex_;
  static inline int users_ = 0;
};

void LowerLimits(ENetHost* host) {
  host->maximumPacketSize = kMaxTransportPacketBytes;
  host->maximumWaitingData = kMaxWaitingDataBytes;
}

ENetPacket* MakePacket(std::span<const uint8_t> bytes, Delivery delivery) {
  const enet_uint32 flags = delivery == Delivery::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  return enet_packet_create(bytes.data(), bytes.size(), flags);
}

// ENet throws unreliable packets away, silently, whenever a round trip comes out
// longer than the last plus twice its variance, and a busy server's queueing
// makes that happen all the time: states were lost with every queue free. The
// state stream is already bounded by the server's own rate limits and queue
// bounds, so the throttle is kept fully open (no deceleration), in both
// directions: the configure command reaches the client's side of the link too.
void KeepUnreliableThrottleOpen(ENetPeer* peer) {
  enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
}

// ENet doubles a reliable command's resend timeout at every resend, without end:
// on a link that loses a third of its datagrams a few losses in a row stretched
// the next resend past the peer timeout, and links with traffic on them were
// dropped as dead. The wait between resends stops growing at this (or at the
// link's own resend timeout, where that is longer), so a lost command is sent
// again often enough to get through; a dead peer is still dropped at its timeout.
// The handshake too: its connect command was sent at 0, 0.5, 1.5 and 3.5 s of a 5 s
// attempt, and at a third of the datagrams lost one attempt in fifteen failed.
constexpr enet_uint32 kMaxResendWaitMs = 500;

void BoundResendWait(ENetPeer* peer) {
  const enet_uint32 bound = std::max(kMaxResendWaitMs, peer->roundTripTime + 4 * peer->roundTripTimeVariance);
  for (ENetList* list : {&peer->sentReliableCommands, &peer->outgoingCommands}) {
    for (ENetListNode* node = list->sentinel.next; node != &list->sentinel; node = node->next) {
      auto* command = reinterpret_cast<ENetOutgoingCommand*>(node);
      command->roundTripTimeout = std::min(command->roundTripTimeout, bound);
    }
  }
}

void BoundResendWaits(ENetHost* host) {
  for (size_t i = 0; i < host->peerCount; ++i) {
    ENetPeer* peer = &host->peers[i];
    const bool live = peer->state != ENET_PEER_STATE_DISCONNECTED && peer->state != ENET_PEER_STATE_ZOMBIE;
    if (live && !enet_list_empty(&peer->sentReliableCommands)) {
      BoundResendWait(peer);
    }
  }
}

uint8_t ChannelOf(Delivery delivery) { return delivery == Delivery::Reliable ? kReliableChannel : kUnreliableChannel; }

TransportEvent ToReceived(const ENetEvent& e, PeerId peer) {
  TransportEvent out;
  out.kind = TransportEvent::Kind::Received;
  out.peer = peer;
  out.bytes.assign(e.packet->data, e.packet->data + e.packet->dataLength);
  out.delivery = e.channelID == kReliableChannel ? Delivery::Reliable : Delivery::Unreliable;
  return out;
}

// Sent packets wait in a per-peer outbox until Flush: ENet would otherwise put
// them on the wire at the next service round (one datagram for each arriving one),
// and the packets of one flush to one peer share as few datagrams as its MTU allows.
// A packet sent to many peers is one ENet packet, counted by reference.
class EnetServer : public ServerTransport {
 public:
  EnetServer(ENetHost* host, int peerTimeoutMs)
      : host_(host),
        peerTimeoutMs_(peerTimeoutMs),
        capacity_(host->peerCount),
        outboxes_(host->peerCount),
        oversizeSaid_(host->peerCount, false) {
    host_->intercept = &WatchForOversizedFragments;
    WalkOnlyLiveSlots();
  }
  ~EnetServer() override {
    host_->peerCount = capacity_;
    for (size_t i = 0; i < host_->peerCount; ++i) DropOutbox(static_cast<PeerId>(i + 1));
    for (size_t i = 0; i < host_->peerCount; ++i) enet_peer_disconnect_now(&host_->peers[i], 0);
    enet_host_destroy(host_);
    EnetLibrary::Release();
  }
  // Waits for the socket, then takes in every datagram that came with one service
  // round (ENet walks its peers once per round, not once per datagram).
  void Poll(std::vector<TransportEvent>& events, int timeoutMs) override {
    PollMicros(events, static_cast<int64_t>(timeoutMs) * 1000);
  }
  void PollMicros(std::vector<TransportEvent>& events, int64_t timeoutMicros) override {
    ENetEvent e;
    if (enet_host_check_events(host_, &e) > 0) {
      Handle(e, events);
    } else if (timeoutMicros > 0) {
      pollfd waitFor{static_cast<int>(host_->socket), POLLIN, 0};
      const timespec timeout{static_cast<time_t>(timeoutMicros / 1000000),
                             static_cast<long>(timeoutMicros % 1000000) * 1000};
      ppoll(&waitFor, 1, &timeout, nullptr);
    }
    while (enet_host_check_events(host_, &e) > 0) Handle(e, events);
    ServiceRounds(events);
    WalkOnlyLiveSlots();
  }
  void Send(PeerId peer, const std::vector<uint8_t>& bytes, Delivery delivery) override {
    SendToMany(std::span<const PeerId>(&peer, 1), bytes, delivery);
  }
  void SendToMany(std::span<const PeerId> peers, const std::vector<uint8_t>& bytes, Delivery delivery) override {
    ENetPacket* packet = nullptr;
    for (PeerId peer : peers) {
      if (Find(peer) == nullptr) continue;
      if (packet == nullptr) packet = MakePacket(bytes, delivery);
      if (packet == nullptr) return;
      Queue(peer, {packet, ChannelOf(delivery), 0});
    }
  }
  // A newer state of a stream takes the place of the one still waiting; the
  // older is shed. Over the bound the oldest waiting states go first.
  void SendState(std::span<const PeerId> peers, std::span<const uint8_t> bytes, uint64_t streamKey) override {
    ENetPacket* packet = nullptr;
    for (PeerId peer : peers) {
      if (Find(peer) == nullptr) continue;
      if (packet == nullptr) packet = MakePacket(bytes, Delivery::Unreliable);
      if (packet == nullptr) return;
      Outbox& box = outboxes_[peer - 1];
      if (Queued* older = WaitingState(box, streamKey)) Shed(box, *older);
      while (box.stateBytes + packet->dataLength > kMaxWaitingStateBytes && ShedOldestState(box)) {
      }
      Queue(peer, {packet, kUnreliableChannel, streamKey});
    }
  }
  uint64_t statesShed() const override { return statesShed_; }
  void Disconnect(PeerId peer) override {
    if (ENetPeer* p = Find(peer)) {
      HandOver(peer);  // what was sent before (a kick) goes first
      enet_peer_disconnect_later(p, 0);
    }
  }
  void Abort(PeerId peer) override {
    if (ENetPeer* p = Find(peer)) {
      DropOutbox(peer);
      enet_peer_disconnect(p, 0);  // resets the peer's queues first
    }
  }
  size_t PendingBytes(PeerId peer) const override {
    if (peer == 0 || peer > capacity_) return 0;
    const ENetPeer* p = &host_->peers[peer - 1];
    size_t bytes = outboxes_[peer - 1].bytes;
    for (const ENetList* list : {&p->outgoingCommands, &p->sentReliableCommands}) {
      for (const ENetListNode* node = list->sentinel.next; node != &list->sentinel; node = node->next) {
        bytes += reinterpret_cast<const ENetOutgoingCommand*>(node)->fragmentLength;
      }
    }
    return bytes;
  }
  void Flush() override {
    for (PeerId peer : waiting_) HandOver(peer);
    waiting_.clear();
    enet_host_flush(host_);
  }
  // A part is a run of the walked slots. ENet's flush walks host_->peers up to
  // peerCount; narrowed to the part's slots, a tick's flushes walk each slot once
  // in all. Nothing on ENet's send path finds a peer by its slot, and the others'
  // acknowledgements and pings go at the next service round.
  void FlushPart(uint32_t part, uint32_t parts) override {
    const size_t walked = host_->peerCount;
    const size_t first = walked * part / parts;
    const size_t last = walked * (part + 1) / parts;
    size_t kept = 0;
    for (PeerId peer : waiting_) {
      if (peer - 1 >= first && peer - 1 < last) {
        HandOver(peer);
      } else {
        waiting_[kept++] = peer;
      }
    }
    waiting_.resize(kept);
    ENetPeer* const peers = host_->peers;
    host_->peers = peers + first;
    host_->peerCount = last - first;
    enet_host_flush(host_);
    host_->peers = peers;
    host_->peerCount = walked;
  }
  uint64_t bytesSent() const override { return host_->totalSentData; }
  uint64_t bytesReceived() const override { return host_->totalReceivedData; }
  uint64_t datagramsSent() const override { return host_->totalSentPackets; }
  int listenPort() const override {
    ENetAddress bound{};
    return enet_socket_get_address(host_->socket, &bound) == 0 ? bound.port : 0;
  }

 private:
  struct Queued {
    ENetPacket* packet;  // null once shed
    uint8_t channel;
    uint64_t streamKey;  // a state's stream; 0 for every other message
  };
  // What waits for one peer until the flush, oldest first.
  struct Outbox {
    std::vector<Queued> packets;
    size_t bytes = 0;
    size_t stateBytes = 0;
    size_t firstState = 0;  // no waiting state before this index
  };
  static void Unref(ENetPacket* packet) {
    if (--packet->referenceCount == 0) enet_packet_destroy(packet);
  }
  void Queue(PeerId peer, Queued q) {
    Outbox& box = outboxes_[peer - 1];
    if (box.packets.empty()) waiting_.push_back(peer);
    ++q.packet->referenceCount;  // the outbox's own reference, until Flush
    box.packets.push_back(q);
    box.bytes += q.packet->dataLength;
    if (q.streamKey != 0) box.stateBytes += q.packet->dataLength;
  }
  // The state of the stream still waiting for the peer, if any (at most one is).
  static Queued* WaitingState(Outbox& box, uint64_t streamKey) {
    for (size_t i = box.packets.size(); i-- > box.firstState;) {
      Queued& q = box.packets[i];
      if (q.streamKey == streamKey && q.packet != nullptr) return &q;
    }
    return nullptr;
  }
  void Shed(Outbox& box, Queued& q) {
    box.bytes -= q.packet->dataLength;
    box.stateBytes -= q.packet->dataLength;
    Unref(q.packet);
    q.packet = nullptr;
    ++statesShed_;
  }
  bool ShedOldestState(Outbox& box) {
    for (; box.firstState < box.packets.size(); ++box.firstState) {
      Queued& q = box.packets[box.firstState];
      if (q.streamKey == 0 || q.packet == nullptr) continue;
      Shed(box, q);
      return true;
    }
    return false;
  }
  static void Clear(Outbox& box) {
    box.packets.clear();
    box.bytes = 0;
    box.stateBytes = 0;
    box.firstState = 0;
  }
  // Queues the peer's outbox in ENet, which sends it at the next flush.
  void HandOver(PeerId peer) {
    Outbox& box = outboxes_[peer - 1];
    ENetPeer* p = Find(peer);
    for (const Queued& q : box.packets) {
      if (q.packet == nullptr) continue;
      if (p != nullptr) enet_peer_send(p, q.channel, q.packet);  // takes its own reference
      Unref(q.packet);
    }
    Clear(box);
  }
  void DropOutbox(PeerId peer) {
    Outbox& box = outboxes_[peer - 1];
    for (const Queued& q : box.packets) {
      if (q.packet != nullptr) Unref(q.packet);
    }
    Clear(box);
  }
  // Peer ids are the slot index plus one, stable for a connection's life.
  static PeerId IdOf(ENetPeer* p, ENetHost* host) { return static_cast<PeerId>(p - host->peers) + 1; }
  ENetPeer* Find(PeerId peer) {
    if (peer == 0 || peer > capacity_) return nullptr;
    ENetPeer* p = &host_->peers[peer - 1];
    return p->state == ENET_PEER_STATE_CONNECTED ? p : nullptr;
  }
  // ENet walks peerCount slots, every one, two or three times a service round and
  // at every flush; the slots above the highest in use are all free, so only
  // those below it and a few spare are walked. A slot is taken at a connect, the
  // lowest free one first, and freed after the disconnect event.
  void WalkOnlyLiveSlots() {
    if (!slotsChanged_) return;
    slotsChanged_ = false;
    size_t top = capacity_;
    while (top > 0 && host_->peers[top - 1].state == ENET_PEER_STATE_DISCONNECTED) --top;
    host_->peerCount = std::min(capacity_, top + kSpareWalkedSlots);
  }
  // A service round is given an event to fill: without one, ENet leaves a peer
  // whose handshake acknowledgement arrives "connection pending" until its events
  // are checked, and throws away the rest of that datagram (the client's Hello,
  // sent as soon as it is connected); the client sends it again only after its
  // retransmission timeout, half a second later. With an event the peer is
  // connected at once and what follows in the datagram is taken in. A round that
  // ends on a connect or a disconnect has left the datagrams after it in the
  // socket, so another round follows (a bounded number: the next poll takes the
  // rest); one that ends on a received packet took every datagram there was.
  void ServiceRounds(std::vector<TransportEvent>& events) {
    ENetEvent e;
    servicing_ = this;
    for (int round = 0; round < kMaxServiceRoundsPerPoll; ++round) {
      const int serviced = enet_host_service(host_, &e, 0);
      TellOversized(events);
      if (serviced <= 0) break;
      const bool linkChanged = e.type == ENET_EVENT_TYPE_CONNECT || e.type == ENET_EVENT_TYPE_DISCONNECT;
      Handle(e, events);
      while (enet_host_check_events(host_, &e) > 0) Handle(e, events);
      WalkOnlyLiveSlots();  // a burst of connections finds free slots walked
      if (!linkChanged) break;
    }
    servicing_ = nullptr;
    BoundResendWaits(host_);  // once a poll: the rounds of one poll follow each other at once
  }
  // ENet shows every datagram it reads to the host's intercept before it takes
  // the datagram in; the intercept runs within enet_host_service, on the thread
  // of the server that is servicing its host.
  static int ENET_CALLBACK WatchForOversizedFragments(ENetHost* host, ENetEvent*) {
    if (servicing_ == nullptr || servicing_->host_ != host) return 0;
    const OversizedFragment found = FindOversizedFragment(*host);
    if (found.peer != nullptr) servicing_->oversized_.emplace_back(IdOf(found.peer, host), found.packetBytes);
    return 0;  // ENet goes on and throws the fragment away itself
  }
  void TellOversized(std::vector<TransportEvent>& events) {
    for (const auto& [id, packetBytes] : oversized_) {
      if (oversizeSaid_[id - 1]) continue;
      oversizeSaid_[id - 1] = true;
      TransportEvent out;
      out.kind = TransportEvent::Kind::Oversized;
      out.peer = id;
      out.packetBytes = packetBytes;
      events.push_back(std::move(out));
    }
    oversized_.clear();
  }
  void Handle(ENetEvent& e, std::vector<TransportEvent>& events) {
    const PeerId id = IdOf(e.peer, host_);
    slotsChanged_ |= e.type == ENET_EVENT_TYPE_CONNECT || e.type == ENET_EVENT_TYPE_DISCONNECT;
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        oversizeSaid_[id - 1] = false;
        enet_peer_timeout(e.peer, 0, static_cast<enet_uint32>(peerTimeoutMs_),
                          static_cast<enet_uint32>(peerTimeoutMs_));
        KeepUnreliableThrottleOpen(e.peer);
        TransportEvent out;
        out.kind = TransportEvent::Kind::Connected;
        out.peer = id;
        events.push_back(std::move(out));
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE:
        events.push_back(ToReceived(e, id));
        enet_packet_destroy(e.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT: {
        DropOutbox(id);
        TransportEvent out;
        out.kind = TransportEvent::Kind::Disconnected;
        out.peer = id;
        out.clean = e.data == kGoodbye;
        out.reason = out.clean ? "peer disconnected" : "peer timed out";
        events.push_back(std::move(out));
        break;
      }
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  ENetHost* host_;
  int peerTimeoutMs_;
  size_t capacity_;  // slots allocated; host_->peerCount is those walked
  bool slotsChanged_ = true;
  std::vector<Outbox> outboxes_;  // by slot
  std::vector<PeerId> waiting_;   // peers whose outbox has packets (or had, before a disconnect)
  uint64_t statesShed_ = 0;
  std::vector<std::pair<PeerId, size_t>> oversized_;  // seen in this service round: peer, packet size
  std::vector<bool> oversizeSaid_;                    // by slot: this connection's Oversized event is out
  static inline thread_local EnetServer* servicing_ = nullptr;
};

class EnetClient : public ClientTransport {
 public:
  EnetClient(ENetHost* host, int connectTimeoutMs, int linkTimeoutMs)
      : host_(host), connectTimeoutMs_(connectTimeoutMs), linkTimeoutMs_(linkTimeoutMs) {}
  ~EnetClient() override {
    if (peer_ != nullptr) enet_peer_disconnect_now(peer_, kGoodbye);
    enet_host_destroy(host_);
    EnetLibrary::Release();
  }
  bool Connect(const std::string& address) override {
    ENetAddress target;
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos || enet_address_set_host(&target, address.substr(0, colon).c_str()) != 0) {
      engine::Log::Error("net: cannot resolve address " + address);
      return false;
    }
    const int port = std::atoi(address.c_str() + colon + 1);
    if (port < 1 || port > 65535) {
      engine::Log::Error("net: address " + address + " has no port in 1-65535");
      return false;
    }
    target.port = static_cast<enet_uint16>(port);
    address_ = address;
    peer_ = enet_host_connect(host_, &target, kChannelCount, 0);
    if (peer_ == nullptr) return false;
    enet_peer_timeout(peer_, 0, static_cast<enet_uint32>(connectTimeoutMs_),
                      static_cast<enet_uint32>(connectTimeoutMs_));
    return true;
  }
  void Poll(std::vector<TransportEvent>& events, int timeoutMs) override {
    ENetEvent e;
    int result = enet_host_service(host_, &e, static_cast<enet_uint32>(std::max(0, timeoutMs)));
    BoundResendWaits(host_);
    while (result > 0) {
      Handle(e, events);
      result = enet_host_check_events(host_, &e);
    }
  }
  void Send(const std::vector<uint8_t>& bytes, Delivery delivery) override {
    if (peer_ == nullptr || peer_->state != ENET_PEER_STATE_CONNECTED) return;
    if (bytes.size() > kMaxTransportPacketBytes) {
      engine::Log::Error("net: a packet of " + std::to_string(bytes.size()) + " bytes is above the limit of " +
                         std::to_string(kMaxTransportPacketBytes) + ", not sent");
      return;
    }
    enet_peer_send(peer_, ChannelOf(delivery), MakePacket(bytes, delivery));
  }
  void Disconnect() override {
    if (peer_ != nullptr) enet_peer_disconnect(peer_, kGoodbye);
  }
  void Flush() override { enet_host_flush(host_); }
  uint64_t bytesSent() const override { return host_->totalSentData; }
  uint64_t bytesReceived() const override { return host_->totalReceivedData; }
  int WaitHandle() const override { return static_cast<int>(host_->socket); }

 private:
  void Handle(ENetEvent& e, std::vector<TransportEvent>& events) {
    TransportEvent out;
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT:
        out.kind = TransportEvent::Kind::Connected;
        everConnected_ = true;
        enet_peer_timeout(e.peer, 0, static_cast<enet_uint32>(linkTimeoutMs_),
                          static_cast<enet_uint32>(linkTimeoutMs_));
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        events.push_back(ToReceived(e, 0));
        enet_packet_destroy(e.packet);
        return;
      case ENET_EVENT_TYPE_DISCONNECT:
        out.kind = TransportEvent::Kind::Disconnected;
        out.reason =
            everConnected_ ? "connection closed or timed out" : "the server at " + address_ + " does not answer";
        peer_ = nullptr;
        break;
      case ENET_EVENT_TYPE_NONE: return;
    }
    events.push_back(std::move(out));
  }
  ENetHost* host_;
  ENetPeer* peer_ = nullptr;
  int connectTimeoutMs_;
  int linkTimeoutMs_;
  std::string address_;
  bool everConnected_ = false;
};

}  // namespace

std::unique_ptr<ServerTransport> CreateEnetServerTransport(const EnetServerSettings& settings) {
  if (!EnetLibrary::Acquire()) return nullptr;
  ENetAddress address;
  if (enet_address_set_host(&address, settings.host.c_str()) != 0) {
    engine::Log::Error("net: cannot resolve listen address " + settings.host);
    EnetLibrary::Release();
    return nullptr;
  }
  if (settings.port < 0 || settings.port > 65535) {
    engine::Log::Error("net: port " + std::to_string(settings.port) + " is outside 0-65535");
    EnetLibrary::Release();
    return nullptr;
  }
  address.port = static_cast<enet_uint16>(settings.port);
  errno = 0;
  ENetHost* host = enet_host_create(&address, static_cast<size_t>(settings.maxPeers), kChannelCount, 0, 0);
  if (host == nullptr) {
    const int why = errno;
    const std::string where = settings.host + ":" + std::to_string(settings.port);
    engine::Log::Error(why == EADDRINUSE ? "net: cannot listen on " + where + ": the port is already in use"
                                         : "net: cannot listen on " + where + ": " + std::strerror(why));
    EnetLibrary::Release();
    return nullptr;
  }
  LowerLimits(host);
  enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kServerSocketBufferBytes);
  enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, kServerSocketBufferBytes);
  return std::make_unique<EnetServer>(host, settings.peerTimeoutMs);
}

std::unique_ptr<ClientTransport> CreateEnetClientTransport(int connectTimeoutMs, int linkTimeoutMs) {
  if (!EnetLibrary::Acquire()) return nullptr;
  ENetHost* host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
  if (host == nullptr) {
    EnetLibrary::Release();
    return nullptr;
  }
  LowerLimits(host);
  return std::make_unique<EnetClient>(host, connectTimeoutMs, linkTimeoutMs);
}

}  // namespace net

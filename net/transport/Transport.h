// The transport contract of the multiplayer service: packets to and from peers,
// reliable (ordered, never lost) or unreliable (may be lost or reordered).
//
// Both sides are polled: Poll() hands over the events that arrived since the last
// call and never blocks longer than timeoutMs. A transport is used from one thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace net {

enum class Delivery : uint8_t { Reliable, Unreliable };

using PeerId = uint32_t;

struct TransportEvent {
  // Oversized: the peer sent a packet beyond the transport's limit, which was
  // thrown away as it arrived (the peer's link stays up; what to do is the
  // receiver's call). Said once per connection.
  enum class Kind { Connected, Received, Disconnected, Oversized };
  Kind kind = Kind::Received;
  PeerId peer = 0;             // server side: which peer; client side: 0
  std::vector<uint8_t> bytes;  // Received only
  Delivery delivery = Delivery::Reliable;
  std::string reason;      // Disconnected: why, for log lines
  bool clean = false;      // Disconnected: the other side said goodbye (not a lost link)
  size_t packetBytes = 0;  // Oversized: the size of the packet thrown away
};

// The server's side: accepts peers and talks to each.
class ServerTransport {
 public:
  virtual ~ServerTransport() = default;
  virtual void Poll(std::vector<TransportEvent>& events, int timeoutMs) = 0;
  // Poll with a timeout in microseconds, for a caller that keeps a tick finer
  // than a millisecond allows; by default rounded up to whole milliseconds.
  virtual void PollMicros(std::vector<TransportEvent>& events, int64_t timeoutMicros) {
    Poll(events, static_cast<int>((std::max<int64_t>(0, timeoutMicros) + 999) / 1000));
  }
  virtual void Send(PeerId peer, const std::vector<uint8_t>& bytes, Delivery delivery) = 0;
  // The same bytes to several peers; a transport that can shares one packet
  // among them rather than copying it for each.
  virtual void SendToMany(std::span<const PeerId> peers, const std::vector<uint8_t>& bytes, Delivery delivery) {
    for (PeerId peer : peers) Send(peer, bytes, delivery);
  }
  // An unreliable state of one stream (streamKey: the sender's view) to several
  // peers. A transport that holds packets until Flush keeps only the newest state
  // of a stream per peer and bounds the states waiting for each, shedding the
  // oldest first; statesShed() counts what it threw away. By default: SendToMany.
  virtual void SendState(std::span<const PeerId> peers, std::span<const uint8_t> bytes, uint64_t /*streamKey*/) {
    SendToMany(peers, std::vector<uint8_t>(bytes.begin(), bytes.end()), Delivery::Unreliable);
  }
  // States thrown away before they reached the wire (a newer one of the same
  // stream took their place, or too many waited for one peer).
  virtual uint64_t statesShed() const { return 0; }
  // Sends what is queued, then closes the peer; a Disconnected event follows.
  virtual void Disconnect(PeerId peer) = 0;
  // Closes the peer at once, throwing away what waits for it (a reader too slow
  // to take it); a Disconnected event follows.
  virtual void Abort(PeerId peer) { Disconnect(peer); }
  // Bytes queued for the peer and not yet acknowledged by it.
  virtual size_t PendingBytes(PeerId /*peer*/) const { return 0; }
  // Puts on the wire what Send() queued since the last Flush. A transport may hold
  // sent packets until then (ENet does, so that the packets of one flush to one
  // peer share datagrams); Poll never sends them.
  virtual void Flush() = 0;
  // Flush for the peers of one part only (the transport splits its peers in
  // parts); the others' sent packets keep waiting, so flushing parts 0..parts-1
  // in turn flushes every peer once. By default everything is flushed.
  virtual void FlushPart(uint32_t /*part*/, uint32_t /*parts*/) { Flush(); }
  // Bytes sent and received so far, payload and transport overhead.
  virtual uint64_t bytesSent() const = 0;
  virtual uint64_t bytesReceived() const = 0;
  // Datagrams put on the wire so far (0 where there are none: the loopback).
  virtual uint64_t datagramsSent() const { return 0; }
  // The port the transport listens on (0 where there is none: the loopback).
  virtual int listenPort() const { return 0; }
};

// A client's side: one connection to one address.
class ClientTransport {
 public:
  virtual ~ClientTransport() = default;
  // Starts connecting; a Connected or a Disconnected event follows.
  virtual bool Connect(const std::string& address) = 0;
  virtual void Poll(std::vector<TransportEvent>& events, int timeoutMs) = 0;
  virtual void Send(const std::vector<uint8_t>& bytes, Delivery delivery) = 0;
  // Says goodbye: the server sees a clean disconnect, not a lost link.
  virtual void Disconnect() = 0;
  virtual void Flush() = 0;
  virtual uint64_t bytesSent() const = 0;
  virtual uint64_t bytesReceived() const = 0;
  // The socket to wait on (epoll) for what arrives; -1 when there is none (the
  // loopback). Lets one thread serve many clients without polling each in turn.
  virtual int WaitHandle() const { return -1; }
};

}  // namespace net

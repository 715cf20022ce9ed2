// NetClient: following the server to the shard that holds a room. A join sent to
// one shard may be answered with a Redirect; the client then connects to that
// shard beside the connection it has, says Hello there, and once welcomed drops
// the old connection and sends the join on. The game sees only the join's outcome.
// A resume token presented to the wrong shard is redirected the same way.
#include <algorithm>

#include "engine/core/Log.h"
#include "net/client/NetClient.h"
#include "net/protocol/TextCheck.h"

namespace net {
namespace {

// The shard is on the host this client reached the server at, at another port.
std::string WithPort(const std::string& address, int port) {
  const size_t colon = address.rfind(':');
  return (colon == std::string::npos ? address : address.substr(0, colon)) + ":" + std::to_string(port);
}

// A redirect may name another node of the region; else it is a shard of this one.
std::string RedirectAddress(const std::string& address, const RedirectMsg& msg) {
  return msg.host.empty() ? WithPort(address, msg.port) : msg.host + ":" + std::to_string(msg.port);
}

}  // namespace

void NetClient::Adopt(Connection connection, const std::string& address) {
  connection_ = std::move(connection);
  address_ = address;
  ++connectionSerial_;
}

// Every other attempt goes to the region's address, in case the room's shard
// moved (a restart on other ports): it sends a token of another shard there.
std::string NetClient::ReconnectAddress() const {
  const RegionAddress* region = FindRegion(region_);
  const std::string regionAddress = region != nullptr ? region->address : std::string();
  if (roomAddress_.empty() || reconnectAttempts_ % 2 == 1) return regionAddress;
  return roomAddress_;
}

void NetClient::Handle(const RedirectMsg& msg) {
  if (state_ == ClientState::Reconnecting) return FollowResumeRedirect(msg);
  if (!joining_ || hop_ || hopRedirect_ || !lastJoin_ || lastJoin_->roomName != msg.roomName || msg.port == 0) {
    engine::Log::Warning("net: redirect for room \"" + EscapeForLog(msg.roomName) + "\" not asked for; ignored");
    return;
  }
  StartHop(msg);
}

void NetClient::StartHop(const RedirectMsg& msg) {
  if (!hopRedirect_) hopRetrySeconds_ = settings_.firstRetrySeconds;
  hopRedirect_ = msg;
  nextHopMicros_ = -1;
  hopAddress_ = RedirectAddress(address_, msg);
  hop_ = settings_.transportFactory ? settings_.transportFactory() : nullptr;
  if (!hop_ || !hop_->Connect(hopAddress_)) return FailHop("cannot start a connection to " + hopAddress_);
  hopStartMicros_ = now();
  const std::string where = msg.host.empty() ? "shard " + std::to_string(msg.shard) : std::string("another node");
  engine::Log::Info("net: room \"" + EscapeForLog(msg.roomName) + "\" is on " + where + " at " + hopAddress_);
}

// The seat is on another shard: the attempt goes on there with the same token.
void NetClient::FollowResumeRedirect(const RedirectMsg& msg) {
  const std::string address = RedirectAddress(address_, msg);
  Connection connection = settings_.transportFactory ? settings_.transportFactory() : nullptr;
  if (!connection || !connection->Connect(address)) {
    connection_.reset();  // the next attempt follows in its time
    return;
  }
  if (connection_) {
    connection_->Disconnect();
    connection_->Flush();
  }
  Adopt(std::move(connection), address);
  engine::Log::Info("net: the seat is on shard " + std::to_string(msg.shard) + "; reconnecting to " + address);
}

void NetClient::PollHop() {
  if (!hop_ && joining_ && hopRedirect_ && nextHopMicros_ >= 0 && now() >= nextHopMicros_) StartHop(*hopRedirect_);
  if (!hop_) return;
  std::vector<TransportEvent> events;
  hop_->Poll(events, 0);
  const uint32_t serial = connectionSerial_;
  for (auto& event : events) {
    if (connectionSerial_ != serial) {  // it became the connection: what follows the Welcome is the room's
      OnTransportEvent(event);
    } else if (hop_) {
      OnHopEvent(event);
    }
  }
}

void NetClient::OnHopEvent(TransportEvent& event) {
  switch (event.kind) {
    case TransportEvent::Kind::Connected:
      hop_->Send(Encode(HelloMsg{appVersion_, region_, nickname_, now(), ""}), Delivery::Reliable);
      return;
    case TransportEvent::Kind::Disconnected: return FailHop(event.reason);
    case TransportEvent::Kind::Oversized: return;  // the server's side only
    case TransportEvent::Kind::Received: break;
  }
  auto decoded = DecodeServerMessage(event.bytes);
  if (decoded.error != DecodeError::None) return FailHop("malformed message from the room's shard");
  if (const auto* kick = std::get_if<KickMsg>(&*decoded.message)) {
    return FailHop(std::string(ToString(kick->reason)) + ": " + kick->detail);
  }
  if (const auto* welcome = std::get_if<WelcomeMsg>(&*decoded.message)) {
    TakeClockSample(welcome->echoClientTimeMicros, welcome->serverTimeMicros);
    FinishHop();
  }
}

// Welcomed by the room's shard: it becomes the connection, the join goes on there.
void NetClient::FinishHop() {
  if (connection_) {
    connection_->Disconnect();
    connection_->Flush();
  }
  Adopt(std::move(hop_), hopAddress_);
  hopRedirect_.reset();
  nextHopMicros_ = -1;
  if (!roomListFilter_.match.empty() || roomListFilter_.joinableOnly) Send(roomListFilter_);
  joining_ = Send(*lastJoin_);
}

// A lossy link loses a connection attempt now and then: the shard is tried
// again, backing off, until the join's deadline; then the join fails as any
// join does, and the client stays where it was.
void NetClient::FailHop(const std::string& why) {
  hop_.reset();
  const int64_t deadline = joinStartMicros_ + static_cast<int64_t>(settings_.joinTimeoutSeconds * 1e6);
  const int64_t retryAt = now() + static_cast<int64_t>(hopRetrySeconds_ * 1e6);
  if (joining_ && hopRedirect_ && retryAt < deadline) {
    engine::Log::Warning("net: the room's shard at " + hopAddress_ + " did not answer (" + EscapeForLog(why) +
                         "); trying again in " + std::to_string(static_cast<int>(hopRetrySeconds_ * 1000.0)) + " ms");
    nextHopMicros_ = retryAt;
    hopRetrySeconds_ = std::min(hopRetrySeconds_ * 2.0, settings_.maxRetrySeconds);
    return;
  }
  hopRedirect_.reset();
  nextHopMicros_ = -1;
  engine::Log::Warning("net: the room's shard at " + hopAddress_ + " did not take the join: " + EscapeForLog(why));
  const JoinMode mode = lastJoin_ ? lastJoin_->mode : JoinMode::JoinOrCreate;
  const std::string room = lastJoin_ ? lastJoin_->roomName : std::string();
  queue_.push_back({ServerMessage{JoinFailedMsg{mode, mode == JoinMode::Create, JoinErrorCode::ShardUnreachable,
                                                "ShardUnreachable: room \"" + room + "\" (" + why + ")"}},
                    false,
                    {},
                    connectionSerial_,
                    {}});
}

void NetClient::CheckHopTimeout() {
  if (hop_ && now() - hopStartMicros_ > static_cast<int64_t>(settings_.connectTimeoutSeconds * 1e6)) {
    FailHop("no answer within " + std::to_string(static_cast<int>(settings_.connectTimeoutSeconds)) + " s");
  }
}

}  // namespace net

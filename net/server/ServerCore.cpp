// ServerCore: transport events, validation before dispatch, refusals and drops.
#include "net/server/ServerCore.h"

#include "engine/core/Log.h"

namespace net {

ServerCore::ServerCore(ServerTransport& transport, const engine::Clock& clock, ServerConfig config)
    : transport_(transport), clock_(clock), config_(std::move(config)) {}

void ServerCore::Service(int timeoutMs) {
  events_.clear();
  transport_.Poll(events_, timeoutMs);
  for (auto& event : events_) HandleEvent(event);
  std::erase_if(peers_, [](const auto& entry) { return entry.second.dropped; });
  PushLobbies(false);
  transport_.Flush();
}

void ServerCore::Shutdown() {
  std::vector<PeerId> ids;
  for (const auto& [id, peer] : peers_) ids.push_back(id);
  for (PeerId id : ids) DropPeer(peers_.at(id), Reason::ServerShutdown, "server shutting down");
  peers_.clear();
  transport_.Flush();
}

ServerStats ServerCore::stats() const {
  ServerStats s = stats_;
  s.peers = peers_.size();
  s.rooms = 0;
  for (const auto& [key, lobby] : lobbies_) s.rooms += lobby.rooms.size();
  return s;
}

void ServerCore::HandleEvent(TransportEvent& event) {
  switch (event.kind) {
    case TransportEvent::Kind::Connected: {
      if (static_cast<int>(peers_.size()) >= config_.limits.maxPeers) {
        transport_.Send(event.peer, Encode(KickMsg{Reason::NotWelcome, "server full"}), Delivery::Reliable);
        transport_.Disconnect(event.peer);
        return;
      }
      // A slot the transport hands out again starts afresh.
      ForgetPeer(event.peer, "connection replaced");
      ServerPeer& peer = peers_[event.peer];
      peer.id = event.peer;
      peer.calls = TokenBucket(config_.limits.callsPerSecond, config_.limits.callBurst);
      peer.states = TokenBucket(config_.limits.statesPerSecond, config_.limits.stateBurst);
      peer.violationWindowStartMicros = now();
      return;
    }
    case TransportEvent::Kind::Disconnected: ForgetPeer(event.peer, event.reason); return;
    case TransportEvent::Kind::Received: {
      auto it = peers_.find(event.peer);
      if (it != peers_.end() && !it->second.dropped) HandlePacket(it->second, event);
      return;
    }
  }
}

void ServerCore::HandlePacket(ServerPeer& peer, const TransportEvent& event) {
  ++stats_.messagesReceived;
  if (event.bytes.size() > static_cast<size_t>(config_.limits.maxMessageBytes)) {
    return DropPeer(peer, Reason::MessageTooLarge, std::to_string(event.bytes.size()) + " bytes");
  }
  auto decoded = DecodeClientMessage(event.bytes);
  if (decoded.error != DecodeError::None) {
    return DropPeer(peer, Reason::MalformedMessage,
                    std::string(ToString(decoded.error)) + " in " + ToString(decoded.type));
  }
  const MessageType type = decoded.type;
  if (!peer.welcomed && type != MessageType::Hello && type != MessageType::RegionPing) {
    return DropPeer(peer, Reason::NotWelcome, std::string(ToString(type)) + " before Hello");
  }
  Dispatch(peer, *decoded.message);
}

void ServerCore::Dispatch(ServerPeer& peer, ClientMessage& message) {
  std::visit([&](const auto& msg) { Handle(peer, msg); }, message);
}

std::string ServerCore::Describe(const ServerPeer& peer) const {
  std::string text = "peer=" + std::to_string(peer.id);
  if (!peer.nickname.empty()) text += " nickname=\"" + peer.nickname + "\"";
  if (peer.inRoom()) text += " room=\"" + peer.roomName + "\" actor=" + std::to_string(peer.actorNumber);
  return text;
}

void ServerCore::Refuse(ServerPeer& peer, MessageType request, Reason reason, const std::string& detail,
                        bool tellPeer) {
  ++stats_.refusals;
  engine::Log::Warning("room-server: refused " + Describe(peer) + " request=" + ToString(request) +
                       " reason=" + ToString(reason) + " detail=\"" + detail + "\"");
  if (tellPeer) Send(peer.id, RefusalMsg{request, reason, detail});
  const int64_t windowMicros = static_cast<int64_t>(config_.limits.violationWindowSeconds * 1e6);
  if (now() - peer.violationWindowStartMicros > windowMicros) {
    peer.violationWindowStartMicros = now();
    peer.violations = 0;
  }
  if (++peer.violations > config_.limits.maxViolations) {
    DropPeer(peer, Reason::TooManyViolations, std::to_string(peer.violations) + " refusals, last " + ToString(reason));
  }
}

// The peer stays in peers_, marked dropped, until the end of Service(), so that a
// handler that refused it can still read it.
void ServerCore::DropPeer(ServerPeer& peer, Reason reason, const std::string& detail) {
  if (peer.dropped) return;
  ++stats_.peersDropped;
  engine::Log::Warning("room-server: drop " + Describe(peer) + " reason=" + ToString(reason) + " detail=\"" + detail +
                       "\"");
  const PeerId id = peer.id;
  Send(id, KickMsg{reason, detail});
  transport_.Disconnect(id);
  LeaveEverything(peer, std::string("dropped: ") + ToString(reason));
  peer.dropped = true;
}

void ServerCore::ForgetPeer(PeerId id, const std::string& why) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  if (!it->second.dropped) LeaveEverything(it->second, why);
  peers_.erase(it);
}

void ServerCore::LeaveEverything(ServerPeer& peer, const std::string& why) {
  if (peer.inRoom()) RemoveMember(peer, why);
  if (peer.welcomed) {
    engine::Log::Info("room-server: disconnect " + Describe(peer) + " why=\"" + why + "\"");
    MarkVersionDirty(peer.appVersion);
    peer.welcomed = false;
  }
}

}  // namespace net

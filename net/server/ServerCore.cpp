// ServerCore: transport events, validation before dispatch, rate limits, deadlines,
// refusals and drops.
#include "net/server/ServerCore.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace net {

ServerCore::ServerCore(ServerTransport& transport, const engine::Clock& clock, ServerConfig config, ShardLink shard)
    : transport_(transport), clock_(clock), config_(std::move(config)), shard_(std::move(shard)) {
  otherShards_.resize(static_cast<size_t>(shard_.count()));
}

namespace {
// A tick is flushed in slices of about this long, each flushing the peers of its
// part (ServerTransport::FlushPart): every peer is still flushed once a tick, with
// all that tick's messages, but a tick's sends are spread over it. Flushed all at
// once, the last peers of a long flush waited for every send before theirs.
constexpr int64_t kFlushSliceMicros = 1000;
constexpr int64_t kMaxFlushSlices = 16;
// The detail of a refusal or a kick, as told and logged: enough to say what was
// refused, far within a message's string limit.
constexpr size_t kMaxReasonDetailBytes = 256;
}  // namespace

// Waits for what arrives no later than the next slice of the tick and handles it
// at once; sends wait for their slice, deadlines and lobby pushes for the tick.
void ServerCore::Service(int timeoutMs) {
  const auto tick = static_cast<int64_t>(config_.networkTickMs * 1000.0);
  const int64_t slices = tick > 0 ? std::clamp<int64_t>(tick / kFlushSliceMicros, 1, kMaxFlushSlices) : 1;
  const int64_t sliceMicros = tick / slices;
  const int64_t untilSlice = nextSliceMicros_ - now();
  const int64_t wait = std::clamp<int64_t>(untilSlice, 0, static_cast<int64_t>(std::max(0, timeoutMs)) * 1000);
  events_.clear();
  transport_.PollMicros(events_, wait);
  for (auto& event : events_) HandleEvent(event);
  if (tick > 0 && now() < nextSliceMicros_) return SweepDropped();
  if (tick > 0 && slice_ == 0) CountLateness(static_cast<double>(now() - nextSliceMicros_) * 1e-6);
  nextSliceMicros_ += sliceMicros;
  if (nextSliceMicros_ <= now()) nextSliceMicros_ = now() + sliceMicros;  // behind: no burst of slices
  const int64_t flushStart = now();
  if (slice_ == 0) {
    CheckDeadlines();
    TakeDirectoryAnswers();
    ExchangeRoomLists();
    PushLobbies(false);
  }
  SweepDropped();
  transport_.FlushPart(static_cast<uint32_t>(slice_), static_cast<uint32_t>(slices));
  slice_ = (slice_ + 1) % slices;
  // Overloaded, the flushes would fill every tick and starve the socket, which
  // then overflows and loses calls and states alike. What arrives is handled for
  // at least half as long as a flush took: the ticks stretch, and the states that
  // wait longer for a recipient shed their older ones (ServerTransport::SendState).
  const int64_t flushEnd = now();
  if (tick > 0) nextSliceMicros_ = std::max(nextSliceMicros_, flushEnd + (flushEnd - flushStart) / 2);
}

void ServerCore::CountLateness(double seconds) {
  seconds = std::max(0.0, seconds);
  ++stats_.ticks;
  stats_.latenessSeconds += seconds;
  for (size_t i = 0; i < ServerStats::kLatenessBounds.size(); ++i) {
    if (seconds <= ServerStats::kLatenessBounds[i]) ++stats_.ticksLateAtMost[i];
  }
}

void ServerCore::SweepDropped() {
  if (!anyDropped_) return;
  std::erase_if(peers_, [](const auto& entry) { return entry.second.dropped; });
  anyDropped_ = false;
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
  s.statesShed = transport_.statesShed();
  s.peers = peers_.size();
  s.rooms = 0;
  for (const auto& [key, lobby] : lobbies_) s.rooms += lobby.rooms.size();
  return s;
}

void ServerCore::HandleEvent(TransportEvent& event) {
  switch (event.kind) {
    case TransportEvent::Kind::Connected: return HandleConnect(event.peer);
    case TransportEvent::Kind::Disconnected: return ForgetPeer(event.peer, event.reason, !event.clean);
    case TransportEvent::Kind::Oversized: {
      // The transport threw the packet away as it came: the sender hears why at once.
      auto it = peers_.find(event.peer);
      if (it != peers_.end() && !it->second.dropped) {
        DropPeer(
            it->second, Reason::MessageTooLarge,
            std::to_string(event.packetBytes) + " bytes, more than " + std::to_string(config_.limits.maxMessageBytes));
      }
      return;
    }
    case TransportEvent::Kind::Received: {
      auto it = peers_.find(event.peer);
      if (it != peers_.end() && !it->second.dropped) HandlePacket(it->second, event);
      return;
    }
  }
}

// The transport has slots above maxPeers, so a connection beyond them still hears why.
void ServerCore::HandleConnect(PeerId id) {
  // A slot the transport hands out again starts afresh.
  ForgetPeer(id, "connection replaced");
  if (static_cast<int>(peers_.size()) >= config_.limits.maxPeers) {
    ++stats_.refusals;
    ++stats_.refusalsByReason[ToString(Reason::ServerFull)];
    engine::Log::Warning("room-server: refused peer=" + std::to_string(id) + " reason=ServerFull detail=\"" +
                         std::to_string(peers_.size()) + " peers\"");
    transport_.Send(id, Encode(KickMsg{Reason::ServerFull, "server full"}), Delivery::Reliable);
    transport_.Disconnect(id);
    return;
  }
  ServerPeer& peer = peers_[id];
  peer.id = id;
  peer.calls = TokenBucket(config_.limits.callsPerSecond, config_.limits.callBurst);
  peer.states = TokenBucket(config_.limits.statesPerSecond, config_.limits.stateBurst);
  peer.lobbyRequests = TokenBucket(config_.limits.lobbyRequestsPerSecond, config_.limits.lobbyRequestBurst);
  peer.violationWindowStartMicros = now();
  peer.connectedMicros = now();
}

void ServerCore::HandlePacket(ServerPeer& peer, const TransportEvent& event) {
  ++stats_.messagesReceived;
  if (event.bytes.size() > static_cast<size_t>(config_.limits.maxMessageBytes)) {
    return DropPeer(
        peer, Reason::MessageTooLarge,
        std::to_string(event.bytes.size()) + " bytes, more than " + std::to_string(config_.limits.maxMessageBytes));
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
  if (!Admit(peer, type)) return;
  currentPacket_ = event.bytes;
  Dispatch(peer, *decoded.message);
  currentPacket_ = {};
}

void ServerCore::Dispatch(ServerPeer& peer, ClientMessage& message) {
  std::visit([&](const auto& msg) { Handle(peer, msg); }, message);
}

// Every request passes one of three token buckets: state streams; the room's
// traffic (properties, calls, objects, the master role); and the lobby's (pings,
// nicknames, joins and leaves, failed ones included).
bool ServerCore::Admit(ServerPeer& peer, MessageType type) {
  switch (type) {
    case MessageType::Hello: return true;  // once: a second one is refused
    case MessageType::State:
      if (peer.states.Take(now())) return true;
      Refuse(peer, type, Reason::RateLimited, "state stream flood", false);
      return false;
    case MessageType::Ping:
    case MessageType::RegionPing:
    case MessageType::SetNickname:
    case MessageType::SetLobbyFilter:
    case MessageType::JoinRoom:
    case MessageType::LeaveRoom:
      if (peer.lobbyRequests.Take(now())) return true;
      break;
    default:
      if (peer.calls.Take(now())) return true;
      break;
  }
  Refuse(peer, type, Reason::RateLimited, "more than the allowed requests per second");
  return false;
}

void ServerCore::CheckDeadlines() {
  const int64_t helloDeadline = static_cast<int64_t>(config_.limits.helloTimeoutSeconds * 1e6);
  const bool checkQueues = now() - lastQueueCheckMicros_ >= 250000;
  if (checkQueues) lastQueueCheckMicros_ = now();
  for (auto& [id, peer] : peers_) {
    if (peer.dropped) continue;
    if (!peer.welcomed && now() - peer.connectedMicros > helloDeadline) {
      DropPeer(peer, Reason::HelloTimeout,
               "no Hello within " + std::to_string(config_.limits.helloTimeoutSeconds) + " s");
      continue;
    }
    if (peer.listParts) PumpRoomList(peer);
    if (!peer.backlog.empty()) PumpBacklog(peer);
    if (!checkQueues) continue;
    const size_t pending = transport_.PendingBytes(id);
    if (pending > static_cast<size_t>(config_.limits.maxSendQueueBytes)) {
      DropPeer(peer, Reason::SlowReader, std::to_string(pending) + " bytes waiting");
    }
  }
  if (checkQueues) {
    ReleaseExpiredSeats();
    ReleaseOldRoomLists();
  }
}

std::string ServerCore::Describe(const ServerPeer& peer) const {
  std::string text = "peer=" + std::to_string(peer.id);
  if (!peer.nickname.empty()) text += " nickname=\"" + EscapeForLog(peer.nickname) + "\"";
  if (peer.inRoom()) {
    text += " room=\"" + EscapeForLog(peer.roomName) + "\" actor=" + std::to_string(peer.actorNumber);
  }
  return text;
}

// Refusal lines come at most once a second per peer, with the count of those not
// logged since, so a flood cannot flood the log.
void ServerCore::LogRefusal(ServerPeer& peer, const std::string& line) {
  if (peer.lastRefusalLogMicros >= 0 && now() - peer.lastRefusalLogMicros < 1000000) {
    ++peer.refusalsNotLogged;
    return;
  }
  engine::Log::Warning(peer.refusalsNotLogged > 0 ? line + " notLogged=" + std::to_string(peer.refusalsNotLogged)
                                                  : line);
  peer.lastRefusalLogMicros = now();
  peer.refusalsNotLogged = 0;
}

// Every refusal is told to the peer and counts towards its violations. A detail
// that echoes what was refused (a long key or value) is shortened, so that the
// refusal always fits its message and its log line stays short.
void ServerCore::Refuse(ServerPeer& peer, MessageType request, Reason reason, const std::string& longDetail,
                        bool tellPeer) {
  ++stats_.refusals;
  ++stats_.refusalsByReason[ToString(reason)];
  const std::string detail = ShortenText(longDetail, kMaxReasonDetailBytes);
  LogRefusal(peer, "room-server: refused " + Describe(peer) + " request=" + ToString(request) +
                       " reason=" + ToString(reason) + " detail=\"" + EscapeForLog(detail) + "\"");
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
void ServerCore::DropPeer(ServerPeer& peer, Reason reason, const std::string& longDetail) {
  if (peer.dropped) return;
  const std::string detail = ShortenText(longDetail, kMaxReasonDetailBytes);
  ++stats_.peersDropped;
  ++stats_.dropsByReason[ToString(reason)];
  engine::Log::Warning("room-server: drop " + Describe(peer) + " reason=" + ToString(reason) + " detail=\"" +
                       EscapeForLog(detail) + "\"");
  const PeerId id = peer.id;
  if (reason == Reason::SlowReader) {
    transport_.Abort(id);  // what waits for it would never drain
  } else {
    Send(id, KickMsg{reason, detail});
    transport_.Disconnect(id);
  }
  LeaveEverything(peer, std::string("dropped: ") + ToString(reason));
  peer.dropped = true;
  anyDropped_ = true;
}

// A lost link keeps the member's seat for the hold; a goodbye leaves at once.
void ServerCore::ForgetPeer(PeerId id, const std::string& why, bool linkLost) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  ServerPeer& peer = it->second;
  if (!peer.dropped) {
    if (linkLost && peer.inRoom() && config_.seatHoldSeconds > 0) HoldSeat(peer);
    LeaveEverything(peer, why);
  }
  peers_.erase(it);
}

void ServerCore::LeaveEverything(ServerPeer& peer, const std::string& why) {
  pendingJoins_.erase(peer.id);
  if (peer.inRoom()) RemoveMember(peer, why);
  if (peer.welcomed) {
    engine::Log::Info("room-server: disconnect " + Describe(peer) + " why=\"" + EscapeForLog(why) + "\"");
    MarkVersionDirty(peer.appVersion);
    peer.welcomed = false;
  }
}

// The present members but exceptActor, into recipients_, counted as sent.
// Members still taking in their replay go into catchingUp_ instead.
void ServerCore::CollectRecipients(const ServerRoom& room, int32_t exceptActor) {
  recipients_.clear();
  catchingUp_.clear();
  for (const auto& member : room.members) {
    if (member.actorNumber == exceptActor || member.isHeld()) continue;
    (member.catchingUp ? catchingUp_ : recipients_).push_back(member.peer);
  }
  stats_.messagesSent += recipients_.size();
  if (exceptActor != 0) stats_.messagesRelayed += recipients_.size();
}

// One packet for all the recipients, where the transport can share it.
void ServerCore::SendBytesToRoom(ServerRoom& room, const std::vector<uint8_t>& bytes, int32_t exceptActor,
                                 Delivery delivery) {
  CollectRecipients(room, exceptActor);
  transport_.SendToMany(recipients_, bytes, delivery);
  if (delivery != Delivery::Reliable || catchingUp_.empty()) return;
  // A copy: a member dropped there leaves the room, which is told through here.
  const std::vector<PeerId> catchingUp = catchingUp_;
  for (PeerId id : catchingUp) QueueBehindReplay(id, bytes);
}

}  // namespace net

// NetClient: the connection, the clock and round trip, sending, and callbacks.
#include "net/client/NetClient.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "net/client/NetView.h"
#include "net/protocol/TextCheck.h"

namespace net {

const char* ToString(ClientState state) {
  switch (state) {
    case ClientState::Disconnected: return "Disconnected";
    case ClientState::Initialising: return "Initialising";
    case ClientState::Connecting: return "Connecting";
    case ClientState::Connected: return "Connected";
    case ClientState::Disconnecting: return "Disconnecting";
    case ClientState::Reconnecting: return "Reconnecting";
  }
  return "Unknown";
}

NetClient::NetClient(engine::Engine* engine, ClientSettings settings, const engine::Clock* clock)
    : engine_(engine), settings_(std::move(settings)), clock_(clock != nullptr ? clock : &steadyClock_) {
  nickname_ = settings_.nickname;
  sendRate_ = std::max(1, settings_.sendRate);
  if (engine_ == nullptr) return;
  hookId_ = engine_->AddStageHook(engine::FrameStage::NetworkDispatch, [this] { Service(); });
  // The streams go out once the frame is complete, so they carry this frame's state.
  streamHookId_ = engine_->AddStageHook(engine::FrameStage::FrameComplete, [this] { SendStreams(); });
}

NetClient::~NetClient() {
  if (engine_ != nullptr) {
    engine_->RemoveStageHook(hookId_);
    engine_->RemoveStageHook(streamHookId_);
  }
  // Say goodbye now, so the server need not wait for a timeout.
  if (hop_) {
    hop_->Disconnect();
    hop_->Flush();
  }
  if (connection_) {
    connection_->Disconnect();
    connection_->Flush();
  }
}

NetClient* NetClient::Of(const engine::Engine& engine) { return engine.FindSubsystem<NetClient>(); }

void NetClient::SetState(ClientState state) {
  if (state == state_) return;
  engine::Log::Info(std::string("net: client state ") + ToString(state_) + " -> " + ToString(state));
  state_ = state;
}

bool NetClient::ConnectToRegion(const std::string& region, const std::string& appVersion) {
  if (state_ != ClientState::Disconnected) return false;
  viaRememberedRegion_ = false;
  appVersion_ = appVersion;
  return StartConnection(region);
}

bool NetClient::StartConnection(const std::string& region) {
  const RegionAddress* address = FindRegion(region);
  if (address == nullptr || !settings_.transportFactory) {
    engine::Log::Error("net: no address for region \"" + region + "\"");
    return false;
  }
  Connection connection = settings_.transportFactory();
  if (!connection || !connection->Connect(address->address)) {
    engine::Log::Error("net: cannot start a connection to " + address->address);
    return false;
  }
  Adopt(std::move(connection), address->address);
  hop_.reset();
  region_ = region;
  pendingFailure_.clear();
  rttMeasured_ = false;
  clockSamples_ = 0;
  bestSampleRttMs_ = 1e9;
  connectStartMicros_ = now();
  connectDeadlineMicros_ = connectStartMicros_ + static_cast<int64_t>(settings_.joinTimeoutSeconds * 1e6);
  nextConnectMicros_ = -1;
  connectRetrySeconds_ = settings_.firstRetrySeconds;
  SetState(ClientState::Connecting);
  return true;
}

// A lossy link loses a handshake now and then, and one that went silent says
// nothing of the next: the region is tried again, backing off, as long as an
// attempt can run its whole connect time-out before the join's deadline. A server
// that closed the connection with a reason is not asked again.
bool NetClient::ConnectAgainLater(const std::string& why) {
  if (state_ != ClientState::Connecting || !pendingFailure_.empty()) return false;
  const int64_t retryAt = now() + static_cast<int64_t>(connectRetrySeconds_ * 1e6);
  if (retryAt + static_cast<int64_t>(settings_.connectTimeoutSeconds * 1e6) > connectDeadlineMicros_) return false;
  engine::Log::Warning("net: the server at " + address_ + " did not answer (" + EscapeForLog(why) +
                       "); trying again in " + std::to_string(static_cast<int>(connectRetrySeconds_ * 1000.0)) + " ms");
  if (connection_) {
    connection_->Disconnect();
    connection_->Flush();
    connection_.reset();
  }
  nextConnectMicros_ = retryAt;
  connectRetrySeconds_ = std::min(connectRetrySeconds_ * 2.0, settings_.maxRetrySeconds);
  return true;
}

void NetClient::ServiceConnectRetry() {
  if (state_ != ClientState::Connecting || connection_ || nextConnectMicros_ < 0 || now() < nextConnectMicros_) return;
  nextConnectMicros_ = -1;
  Connection connection = settings_.transportFactory ? settings_.transportFactory() : nullptr;
  if (!connection || !connection->Connect(address_)) {
    if (ConnectAgainLater("cannot start a connection")) return;
    return OnConnectionLost("cannot start a connection to " + address_);
  }
  const std::string address = address_;
  Adopt(std::move(connection), address);
  connectStartMicros_ = now();
}

void NetClient::Disconnect() {
  if (state_ == ClientState::Disconnected || state_ == ClientState::Disconnecting) return;
  if (state_ == ClientState::Reconnecting) return GiveUpReconnecting("disconnected by the game");
  probes_.clear();
  hop_.reset();
  nextConnectMicros_ = -1;
  if (!connection_) {
    SetState(ClientState::Disconnected);
    return;
  }
  SetState(ClientState::Disconnecting);
  connection_->Disconnect();
}

std::string NetClient::bestRegion() const {
  return settings_.regionStore != nullptr ? settings_.regionStore->Load() : std::string();
}

void NetClient::Service() {
  PruneDepartedMembers();
  PollTransport();
  PollHop();
  ServiceConnectRetry();
  ServiceRegionProbes();
  ServiceReconnect();
  CheckTimeouts();
  if (queueRunning_) DeliverQueued();
  if (isConnected() && now() - lastPingMicros_ >= static_cast<int64_t>(settings_.pingIntervalSeconds * 1e6)) {
    SendPing();
  }
  if (engine_ == nullptr && queueRunning_) SendDueStates();
  if (connection_) connection_->Flush();
  if (hop_) hop_->Flush();
}

void NetClient::SendStreams() {
  if (queueRunning_) SendDueStates();
  if (connection_) connection_->Flush();
}

void NetClient::PollTransport() {
  if (!connection_) return;
  std::vector<TransportEvent> events;
  connection_->Poll(events, 0);
  for (auto& event : events) OnTransportEvent(event);
}

void NetClient::OnTransportEvent(TransportEvent& event) {
  switch (event.kind) {
    case TransportEvent::Kind::Connected: {
      HelloMsg hello{appVersion_, region_, nickname_, now(), state_ == ClientState::Reconnecting ? resumeToken_ : ""};
      Send(hello);
      return;
    }
    case TransportEvent::Kind::Disconnected: {
      queue_.push_back({std::nullopt, true, event.reason, connectionSerial_, {}});
      return;
    }
    case TransportEvent::Kind::Oversized: return;  // the server's side only
    case TransportEvent::Kind::Received: break;
  }
  auto decoded = DecodeServerMessage(event.bytes);
  if (decoded.error != DecodeError::None) {
    // A server that speaks another protocol is a fault of the connection.
    engine::Log::Error(std::string("net: malformed message from the server: ") + ToString(decoded.error));
    pendingFailure_ = "malformed message from the server";
    connection_->Disconnect();
    return;
  }
  // Round-trip probes bypass the queue, so pausing it never distorts the clock.
  if (auto* pong = std::get_if<PongMsg>(&*decoded.message)) return Handle(*pong);
  // A state views its payload in the received bytes: they travel with it.
  queue_.push_back({std::move(decoded.message), false, {}, connectionSerial_, std::move(event.bytes)});
}

void NetClient::CheckTimeouts() {
  CheckHopTimeout();
  const auto timeout = static_cast<int64_t>(settings_.connectTimeoutSeconds * 1e6);
  if (state_ == ClientState::Connecting && connection_ && now() - connectStartMicros_ > timeout) {
    if (ConnectAgainLater("no answer within " + std::to_string(static_cast<int>(settings_.connectTimeoutSeconds)) +
                          " s")) {
      return;
    }
    engine::Log::Warning("net: connection to region \"" + region_ + "\" timed out");
    ForgetRememberedRegion();
    connection_.reset();
    SetState(ClientState::Disconnected);
    ForEachTarget([](NetCallbacks& t) { t.OnConnectionFailed("connection timed out"); });
  }
}

void NetClient::SendPing() {
  lastPingMicros_ = now();
  Send(PingMsg{now()});
}

// Each round trip gives a clock sample; the one with the shortest trip is the
// most trustworthy, since its half-way guess can be wrong by at most half of it.
void NetClient::TakeClockSample(int64_t echoClientMicros, int64_t serverMicros) {
  const int64_t local = now();
  const double sampleMs = std::max<int64_t>(0, local - echoClientMicros) / 1000.0;
  rttMs_ = rttMeasured_ ? rttMs_ * 0.875 + sampleMs * 0.125 : sampleMs;
  rttMeasured_ = true;
  ++clockSamples_;
  // Forget old samples slowly, so a drifting clock is still followed.
  bestSampleRttMs_ *= 1.05;
  if (sampleMs <= bestSampleRttMs_) {
    bestSampleRttMs_ = sampleMs;
    const int64_t serverAtArrival = serverMicros + static_cast<int64_t>(sampleMs * 500.0);
    clockOffsetMicros_ = serverAtArrival - local;
  }
}

int64_t NetClient::ServerNowMicros() const { return now() + clockOffsetMicros_; }

double NetClient::time() const {
  if (state_ != ClientState::Connected && state_ != ClientState::Disconnecting && state_ != ClientState::Reconnecting) {
    return 0.0;
  }
  if (!inRoom()) return ServerNowMicros() / 1e6;
  const double t = (ServerNowMicros() - roomEpochServerMicros_) / 1e6 + kRoomClockStartSeconds;
  // A better clock sample may move the estimate back a little; the room clock never does.
  lastRoomTime_ = std::max(lastRoomTime_, t);
  return lastRoomTime_;
}

void NetClient::AddCallbackTarget(NetCallbacks* target) {
  if (std::find(targets_.begin(), targets_.end(), target) == targets_.end()) targets_.push_back(target);
}

void NetClient::RemoveCallbackTarget(NetCallbacks* target) { std::erase(targets_, target); }

void NetClient::SetRoomListFilter(const PropertyTable& match, bool joinableOnly) {
  roomListFilter_ = {match, joinableOnly};
  if (isConnected()) Send(roomListFilter_);
}

void NetClient::SetNickname(const std::string& nickname) {
  nickname_ = nickname;
  if (room_ != nullptr) {
    if (NetPlayer* local = localPlayer()) local->SetNicknameFromServer(nickname);
  }
  if (isConnected()) Send(SetNicknameMsg{nickname});
}

bool NetClient::SendPropertyUpdate(int32_t targetActor, const PropertyTable& update) {
  if (room_ == nullptr || !isConnected()) return false;
  return Send(SetPropertiesMsg{targetActor, update});
}

void NetClient::SendCall(NetView& view, std::string_view method, CallTarget target, std::vector<Value> args) {
  if (room_ == nullptr || !isConnected()) {
    engine::Log::Warning("net: call \"" + std::string(method) + "\" outside a room dropped");
    return;
  }
  CallMsg msg{view.viewId(), target, std::string(method), std::move(args)};
  const bool runsHere = target == CallTarget::All || target == CallTarget::AllBuffered ||
                        (target == CallTarget::MasterClient && isMasterClient());
  if (!Send(msg)) return;
  if (runsHere) view.ReceiveCall(msg.method, msg.args, MessageInfo{localPlayer(), localActor_, time(), &view});
}

// The old master stops acting as master at once, so none of its master-only
// writes race the server's switch; the callback comes with the server's word.
bool NetClient::SetMasterClient(NetPlayer* player) {
  if (player == nullptr || room_ == nullptr || !isMasterClient() || player->hasLeft()) return false;
  if (!Send(SetMasterMsg{player->actorNumber()})) return false;
  room_->SetMasterActor(player->actorNumber());
  masterSwitchPending_ = true;
  return true;
}

void NetClient::SetSendRate(int messagesPerSecond) { sendRate_ = std::clamp(messagesPerSecond, 1, 100); }

uint64_t NetClient::bytesSent() const { return connection_ ? connection_->bytesSent() : 0; }
uint64_t NetClient::bytesReceived() const { return connection_ ? connection_->bytesReceived() : 0; }

}  // namespace net

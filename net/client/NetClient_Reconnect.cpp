// NetClient: returning to the seat after a lost link or a server restart, with
// attempts spaced out more and more, for as long as the server holds the seat.
#include <algorithm>

#include "engine/core/Log.h"
#include "net/client/NetClient.h"

namespace net {

// True when the loss is one to come back from: in a room, with a seat to return
// to, and not sent away by the server for cause (a shutdown is no such cause).
bool NetClient::StartReconnecting(const std::string& reason) {
  const bool sentAway = !pendingFailure_.empty() && !shutdownHeard_;
  if (state_ == ClientState::Reconnecting) {
    connection_.reset();
    pendingFailure_.clear();
    nextAttemptMicros_ = now() + static_cast<int64_t>(retrySeconds_ * 1e6);
    retrySeconds_ = std::min(retrySeconds_ * 2.0, settings_.maxRetrySeconds);
    return true;
  }
  if (state_ != ClientState::Connected || room_ == nullptr || resumeToken_.empty() || sentAway || leaving_) {
    return false;
  }
  connection_.reset();
  pendingFailure_.clear();
  lostReason_ = reason;
  reconnectStartMicros_ = now();
  retrySeconds_ = settings_.firstRetrySeconds;
  nextAttemptMicros_ = now() + static_cast<int64_t>(retrySeconds_ * 1e6);
  joining_ = false;
  SetState(ClientState::Reconnecting);
  engine::Log::Warning("net: connection lost in room \"" + room_->name() + "\" (" + reason + "); reconnecting");
  ForEachTarget([&](NetCallbacks& t) { t.OnConnectionInterrupted(reason); });
  return true;
}

void NetClient::ServiceReconnect() {
  if (state_ != ClientState::Reconnecting) return;
  if (now() - reconnectStartMicros_ > static_cast<int64_t>(settings_.reconnectWindowSeconds * 1e6)) {
    return GiveUpReconnecting(lostReason_);
  }
  if (connection_ || now() < nextAttemptMicros_) return;
  const RegionAddress* address = FindRegion(region_);
  if (address == nullptr || !settings_.transportFactory) return GiveUpReconnecting(lostReason_);
  connection_ = settings_.transportFactory();
  if (!connection_ || !connection_->Connect(address->address)) {
    connection_.reset();
    nextAttemptMicros_ = now() + static_cast<int64_t>(retrySeconds_ * 1e6);
    retrySeconds_ = std::min(retrySeconds_ * 2.0, settings_.maxRetrySeconds);
    return;
  }
  engine::Log::Info("net: reconnecting to " + address->address);
  rttMeasured_ = false;
  clockSamples_ = 0;
  bestSampleRttMs_ = 1e9;
}

// Beyond the hold the member has left, as if it had quit.
void NetClient::GiveUpReconnecting(const std::string& reason) {
  engine::Log::Warning("net: giving up reconnecting: " + reason);
  connection_.reset();
  SetState(ClientState::Disconnected);
  const bool hadRoom = room_ != nullptr;
  if (hadRoom) ClearRoom();
  resumeToken_.clear();
  shutdownHeard_ = false;
  pendingFailure_.clear();
  queue_.clear();
  roomList_.clear();
  if (hadRoom) ForEachTarget([](NetCallbacks& t) { t.OnLeftRoom(); });
  ForEachTarget([&](NetCallbacks& t) { t.OnDisconnected(reason); });
}

}  // namespace net

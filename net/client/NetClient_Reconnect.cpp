// NetClient: returning to the seat after a lost link or a server restart, with
// attempts spaced out more and more, for as long as the server holds the seat.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "net/client/NetClient.h"
#include "net/protocol/TextCheck.h"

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
  hop_.reset();
  pendingFailure_.clear();
  reconnectAttempts_ = 0;
  lostReason_ = reason;
  reconnectStartMicros_ = now();
  retrySeconds_ = settings_.firstRetrySeconds;
  nextAttemptMicros_ = now() + static_cast<int64_t>(retrySeconds_ * 1e6);
  joining_ = false;
  SetState(ClientState::Reconnecting);
  engine::Log::Warning("net: connection lost in room \"" + EscapeForLog(room_->name()) + "\" (" + EscapeForLog(reason) +
                       "); reconnecting");
  ForEachTarget([&](NetCallbacks& t) { t.OnConnectionInterrupted(reason); });
  return true;
}

void NetClient::ServiceReconnect() {
  if (state_ != ClientState::Reconnecting) return;
  if (now() - reconnectStartMicros_ > static_cast<int64_t>(settings_.reconnectWindowSeconds * 1e6)) {
    return GiveUpReconnecting(lostReason_);
  }
  if (connection_ || now() < nextAttemptMicros_) return;
  const std::string address = ReconnectAddress();
  if (address.empty() || !settings_.transportFactory) return GiveUpReconnecting(lostReason_);
  ++reconnectAttempts_;
  Connection connection = settings_.transportFactory();
  if (!connection || !connection->Connect(address)) {
    nextAttemptMicros_ = now() + static_cast<int64_t>(retrySeconds_ * 1e6);
    retrySeconds_ = std::min(retrySeconds_ * 2.0, settings_.maxRetrySeconds);
    return;
  }
  Adopt(std::move(connection), address);
  engine::Log::Info("net: reconnecting to " + address);
  rttMeasured_ = false;
  clockSamples_ = 0;
  bestSampleRttMs_ = 1e9;
}

namespace {

// The update that turns before into after (a null value for a key that went).
PropertyTable Difference(const PropertyTable& before, const PropertyTable& after) {
  PropertyTable changed;
  for (const auto& [key, value] : after.entries()) {
    const Value* old = before.Find(key);
    if (old == nullptr || !(*old == value)) changed.Set(key, value);
  }
  for (const auto& [key, value] : before.entries()) {
    if (!after.Has(key)) changed.Set(key, Value());
  }
  return changed;
}

}  // namespace

// What happened in the room while the link was down reaches the game as the
// callbacks it would have had: leaves, arrivals, property changes, a new master.
void NetClient::ApplyResumedRoom(const JoinedRoomMsg& snapshot) {
  NetRoom& room = *room_;
  const PropertyTable roomChanged = Difference(room.customProperties(), snapshot.options.customProperties);
  room.SetOptions(snapshot.options);
  const int32_t oldMaster = room.masterClientActor();
  room.SetMasterActor(snapshot.masterActor);
  std::set<int32_t> present;
  std::vector<NetPlayer*> entered;
  std::vector<std::pair<NetPlayer*, PropertyTable>> changed;
  for (const MemberInfo& member : snapshot.members) {
    present.insert(member.actorNumber);
    NetPlayer* player = room.GetPlayer(member.actorNumber);
    if (player == nullptr) {
      entered.push_back(&room.AddPlayer(member));
      continue;
    }
    player->SetNicknameFromServer(member.nickname);
    PropertyTable diff = Difference(player->customProperties(), member.properties);
    player->mutableProperties() = member.properties;
    if (!diff.empty()) changed.emplace_back(player, std::move(diff));
  }
  std::vector<NetPlayer*> left;
  for (NetPlayer* player : room.players()) {
    if (present.contains(player->actorNumber())) continue;
    if (room.cleanupCacheOnLeave()) DestroyObjectsOf(player->actorNumber());
    left.push_back(room.RemovePlayer(player->actorNumber()));
  }
  for (NetPlayer* p : left) ForEachTarget([&](NetCallbacks& t) { t.OnPlayerLeftRoom(*p); });
  for (NetPlayer* p : entered) ForEachTarget([&](NetCallbacks& t) { t.OnPlayerEnteredRoom(*p); });
  if (!roomChanged.empty()) ForEachTarget([&](NetCallbacks& t) { t.OnRoomPropertiesChanged(roomChanged); });
  for (auto& change : changed) {
    ForEachTarget([&](NetCallbacks& t) { t.OnPlayerPropertiesChanged(*change.first, change.second); });
  }
  NetPlayer* master = masterClient();
  if (oldMaster != snapshot.masterActor && master != nullptr) {
    ForEachTarget([&](NetCallbacks& t) { t.OnMasterClientSwitched(*master); });
  }
}

// One cached event of a resume's replay: false when it is to be skipped (an
// object still here, or a call that already ran on one).
bool NetClient::TakeReplayed(int32_t objectId, bool isInstantiation) {
  --replayLeft_;
  bool take = true;
  if (isInstantiation) {
    if (objects_.contains(objectId)) {
      unconfirmedObjects_.erase(objectId);
      take = false;
    } else {
      rebuiltObjects_.insert(objectId);
    }
  } else {
    take = rebuiltObjects_.contains(objectId);
  }
  if (replayLeft_ == 0) FinishReplay();
  return take;
}

// Objects the replay did not name were destroyed while the link was down.
void NetClient::FinishReplay() {
  for (int32_t id : unconfirmedObjects_) {
    auto it = objects_.find(id);
    if (it == objects_.end()) continue;
    if (engine::GameObject* object = it->second.Get()) engine_->Destroy(object);
    objects_.erase(it);
  }
  unconfirmedObjects_.clear();
  rebuiltObjects_.clear();
  replayLeft_ = 0;
}

// Beyond the hold the member has left, as if it had quit.
void NetClient::GiveUpReconnecting(const std::string& reason) {
  engine::Log::Warning("net: giving up reconnecting: " + EscapeForLog(reason));
  connection_.reset();
  hop_.reset();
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

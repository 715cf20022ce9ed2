// NetClient: delivery of the queued server messages, one handler per message.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "net/client/NetClient.h"
#include "net/client/NetView.h"

namespace net {

void NetClient::DeliverQueued() {
  // A handler may pause the queue (the lobby does on joining a room): stop there.
  while (queueRunning_ && !queue_.empty()) {
    Incoming incoming = std::move(queue_.front());
    queue_.pop_front();
    Deliver(incoming);
  }
}

void NetClient::Deliver(Incoming& incoming) {
  if (incoming.disconnected) return OnConnectionLost(incoming.reason);
  std::visit([this](const auto& msg) { Handle(msg); }, *incoming.message);
}

void NetClient::Handle(const WelcomeMsg& msg) {
  if (state_ != ClientState::Connecting) return;
  TakeClockSample(msg.echoClientTimeMicros, msg.serverTimeMicros);
  lastPingMicros_ = now();
  viaRememberedRegion_ = false;
  SetState(ClientState::Connected);
  engine::Log::Info("net: connected to region " + region_ + " (" + std::to_string(GetPing()) + " ms)");
  ForEachTarget([](NetCallbacks& t) { t.OnConnectedToMaster(); });
}

void NetClient::Handle(const KickMsg& msg) {
  pendingFailure_ = std::string(ToString(msg.reason)) + ": " + msg.detail;
  engine::Log::Warning("net: the server closes the connection: " + pendingFailure_);
}

void NetClient::Handle(const PongMsg& msg) { TakeClockSample(msg.echoClientTimeMicros, msg.serverTimeMicros); }

void NetClient::Handle(const RegionPongMsg&) {}

void NetClient::Handle(const LobbyStateMsg& msg) {
  roomList_ = msg.rooms;
  countOfPlayers_ = msg.playerCount;
  countOfRooms_ = msg.roomCount;
  ForEachTarget([](NetCallbacks& t) { t.OnRoomListUpdate(); });
}

void NetClient::Handle(const JoinedRoomMsg& msg) {
  joining_ = false;
  lastRoom_ = std::move(room_);
  room_ = std::make_unique<NetRoom>(*this, msg);
  localActor_ = msg.localActor;
  roomEpochServerMicros_ = msg.roomEpochServerMicros;
  lastRoomTime_ = 0.0;
  nextLocalView_ = 1;
  engine::Log::Info("net: joined room \"" + msg.roomName + "\" as actor " + std::to_string(msg.localActor));
  if (msg.created) ForEachTarget([](NetCallbacks& t) { t.OnCreatedRoom(); });
  ForEachTarget([](NetCallbacks& t) { t.OnJoinedRoom(); });
}

void NetClient::Handle(const JoinFailedMsg& msg) {
  joining_ = false;
  const int code = static_cast<int>(msg.code);
  engine::Log::Warning("net: " + std::string(msg.wasCreate ? "create" : "join") + " failed: " + msg.message);
  if (msg.wasCreate) {
    ForEachTarget([&](NetCallbacks& t) { t.OnCreateRoomFailed(code, msg.message); });
  } else {
    ForEachTarget([&](NetCallbacks& t) { t.OnJoinRoomFailed(code, msg.message); });
  }
}

void NetClient::Handle(const LeftRoomMsg&) {
  if (room_ == nullptr) return;
  ClearRoom();
  ForEachTarget([](NetCallbacks& t) { t.OnLeftRoom(); });
}

void NetClient::ClearRoom() {
  DestroyAllObjects();
  masterSwitchPending_ = false;
  lastRoom_ = std::move(room_);
  localActor_ = 0;
  leaving_ = false;
  joining_ = false;
}

void NetClient::Handle(const MemberJoinedMsg& msg) {
  if (room_ == nullptr) return;
  NetPlayer& player = room_->AddPlayer(msg.member);
  ForEachTarget([&](NetCallbacks& t) { t.OnPlayerEnteredRoom(player); });
}

void NetClient::Handle(const MemberLeftMsg& msg) {
  if (room_ == nullptr) return;
  if (room_->cleanupCacheOnLeave()) DestroyObjectsOf(msg.actorNumber);
  NetPlayer* player = room_->RemovePlayer(msg.actorNumber);
  const bool masterChanged = room_->masterClientActor() != msg.masterActor;
  room_->SetMasterActor(msg.masterActor);
  if (player != nullptr) ForEachTarget([&](NetCallbacks& t) { t.OnPlayerLeftRoom(*player); });
  NetPlayer* master = room_ != nullptr ? masterClient() : nullptr;
  if (masterChanged && master != nullptr) ForEachTarget([&](NetCallbacks& t) { t.OnMasterClientSwitched(*master); });
}

void NetClient::Handle(const PropertiesChangedMsg& msg) {
  if (room_ == nullptr) return;
  if (msg.targetActor == 0) {
    room_->mutableProperties().Merge(msg.changed);
    ForEachTarget([&](NetCallbacks& t) { t.OnRoomPropertiesChanged(msg.changed); });
    return;
  }
  NetPlayer* player = room_->GetPlayer(msg.targetActor);
  if (player == nullptr) return;
  player->mutableProperties().Merge(msg.changed);
  ForEachTarget([&](NetCallbacks& t) { t.OnPlayerPropertiesChanged(*player, msg.changed); });
}

void NetClient::Handle(const CallEventMsg& msg) {
  if (room_ == nullptr) return;
  NetView* view = FindView(msg.viewId);
  if (view == nullptr || view->isDestroyed()) {
    engine::Log::Warning("net: call \"" + msg.method + "\" for unknown view " + std::to_string(msg.viewId) +
                         " dropped");
    return;
  }
  view->ReceiveCall(msg.method, msg.args,
                    MessageInfo{FindPlayer(msg.senderActor), msg.senderActor, msg.roomTime, view});
}

void NetClient::Handle(const InstantiateEventMsg& msg) {
  if (room_ != nullptr) BuildRemoteObject(msg);
}

void NetClient::Handle(const DestroyEventMsg& msg) {
  auto it = objects_.find(msg.viewId);
  if (it == objects_.end()) return;
  if (engine::GameObject* object = it->second.Get()) engine_->Destroy(object);
  objects_.erase(it);
}

void NetClient::Handle(const StateEventMsg& msg) {
  if (room_ == nullptr) return;
  NetView* view = FindView(msg.state.viewId);
  // States of objects not (or no longer) here are normal around creation and destruction.
  if (view == nullptr || view->isDestroyed() || view->isMine()) return;
  view->ReceiveState(msg.state.payload,
                     MessageInfo{FindPlayer(msg.senderActor), msg.senderActor, msg.state.sendTime, view});
}

void NetClient::Handle(const MasterChangedMsg& msg) {
  if (room_ == nullptr) return;
  if (room_->masterClientActor() == msg.masterActor && !masterSwitchPending_) return;
  masterSwitchPending_ = false;
  room_->SetMasterActor(msg.masterActor);
  if (NetPlayer* master = masterClient()) ForEachTarget([&](NetCallbacks& t) { t.OnMasterClientSwitched(*master); });
}

void NetClient::Handle(const NicknameChangedMsg& msg) {
  if (room_ == nullptr) return;
  if (NetPlayer* player = room_->GetPlayer(msg.actorNumber)) player->SetNicknameFromServer(msg.nickname);
}

void NetClient::Handle(const RefusalMsg& msg) {
  engine::Log::Warning(std::string("net: the server refused ") + ToString(msg.request) + ": " + ToString(msg.reason) +
                       " (" + msg.detail + ")");
}

void NetClient::OnConnectionLost(const std::string& reason) {
  const ClientState was = state_;
  const std::string why = pendingFailure_.empty() ? reason : pendingFailure_;
  connection_.reset();
  const bool hadRoom = room_ != nullptr;
  if (hadRoom) ClearRoom();
  joining_ = false;
  leaving_ = false;
  queue_.clear();
  roomList_.clear();
  SetState(ClientState::Disconnected);
  if (was == ClientState::Connecting) {
    ForgetRememberedRegion();
    ForEachTarget([&](NetCallbacks& t) { t.OnConnectionFailed(why); });
    return;
  }
  if (hadRoom) ForEachTarget([](NetCallbacks& t) { t.OnLeftRoom(); });
  ForEachTarget([&](NetCallbacks& t) { t.OnDisconnected(why); });
}

}  // namespace net

// NetClient: delivery of the queued server messages, one handler per message.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "net/client/NetClient.h"
#include "net/client/NetView.h"
#include "net/protocol/TextCheck.h"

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
  if (incoming.disconnected) {
    // A connection left behind for another shard's says nothing about this one.
    if (incoming.connection != connectionSerial_) return;
    return OnConnectionLost(incoming.reason);
  }
  std::visit([this](const auto& msg) { Handle(msg); }, *incoming.message);
}

void NetClient::Handle(const WelcomeMsg& msg) {
  if (state_ == ClientState::Reconnecting) {
    TakeClockSample(msg.echoClientTimeMicros, msg.serverTimeMicros);
    lastPingMicros_ = now();
    SetState(ClientState::Connected);
    if (msg.resume == ResumeOutcome::Resumed) return;  // the room follows
    // The seat is gone: join the room of that name again, creating it as it was.
    engine::Log::Warning("net: the seat in room \"" + EscapeForLog(room_->name()) + "\" is gone; joining it again");
    rejoining_ = true;
    RoomOptions options;
    options.maxPlayers = static_cast<uint8_t>(room_->maxPlayers());
    options.isVisible = room_->isVisible();
    options.isOpen = room_->isOpen();
    options.cleanupCacheOnLeave = room_->cleanupCacheOnLeave();
    options.customProperties = room_->customProperties();
    options.lobbyKeys = room_->lobbyKeys();
    lastJoin_ = JoinRoomMsg{JoinMode::JoinOrCreate, room_->name(), options};
    joinStartMicros_ = now();
    hopRedirect_.reset();
    joining_ = Send(*lastJoin_);
    return;
  }
  if (state_ != ClientState::Connecting) return;
  TakeClockSample(msg.echoClientTimeMicros, msg.serverTimeMicros);
  lastPingMicros_ = now();
  viaRememberedRegion_ = false;
  SetState(ClientState::Connected);
  if (!roomListFilter_.match.empty() || roomListFilter_.joinableOnly) Send(roomListFilter_);
  engine::Log::Info("net: connected to region " + region_ + " (" + std::to_string(GetPing()) + " ms)");
  ForEachTarget([](NetCallbacks& t) { t.OnConnectedToMaster(); });
}

void NetClient::Handle(const KickMsg& msg) {
  pendingFailure_ = std::string(ToString(msg.reason)) + ": " + msg.detail;
  if (msg.reason == Reason::ServerShutdown) {
    shutdownHeard_ = true;
    ForEachTarget([&](NetCallbacks& t) { t.OnServerShutdown(msg.detail); });
  }
  engine::Log::Warning("net: the server closes the connection: " + EscapeForLog(pendingFailure_));
}

void NetClient::Handle(const PongMsg& msg) { TakeClockSample(msg.echoClientTimeMicros, msg.serverTimeMicros); }

void NetClient::Handle(const RegionPongMsg&) {}

// A long list comes in parts; the game sees it whole.
void NetClient::Handle(const LobbyStateMsg& msg) {
  if (msg.part == 0) roomListParts_.clear();
  roomListParts_.insert(roomListParts_.end(), msg.rooms.begin(), msg.rooms.end());
  if (msg.part + 1 < msg.partCount) return;
  roomList_ = std::move(roomListParts_);
  roomListParts_.clear();
  countOfPlayers_ = msg.playerCount;
  countOfRooms_ = msg.roomCount;
  ForEachTarget([](NetCallbacks& t) { t.OnRoomListUpdate(); });
}

void NetClient::Handle(const JoinedRoomMsg& msg) {
  joining_ = false;
  roomAddress_ = address_;
  joinKind_ = msg.resumed && room_ != nullptr ? JoinKind::Resumed : rejoining_ ? JoinKind::Rejoined : JoinKind::Joined;
  rejoining_ = false;
  pendingMembers_ = msg.moreMembers;
  if (joinKind_ == JoinKind::Resumed) {
    // The room here is brought up to date in place, so the game's pointers hold;
    // the replay that follows names the objects that still exist.
    resumeSnapshot_ = msg;
    resumeToken_ = msg.resumeToken;
    roomEpochServerMicros_ = msg.roomEpochServerMicros;
    replayLeft_ = msg.cachedEvents;
    unconfirmedObjects_.clear();
    rebuiltObjects_.clear();
    for (const auto& [id, object] : objects_) {
      if (ViewOwnerActor(id) != localActor_) unconfirmedObjects_.insert(id);
    }
    engine::Log::Info("net: back in room \"" + EscapeForLog(msg.roomName) + "\" as actor " +
                      std::to_string(msg.localActor));
    if (pendingMembers_ == 0) FinishJoin();
    if (replayLeft_ == 0) FinishReplay();
    return;
  }
  if (joinKind_ == JoinKind::Rejoined) DestroyAllObjects();
  lastRoom_ = std::move(room_);
  room_ = std::make_unique<NetRoom>(*this, msg);
  localActor_ = msg.localActor;
  resumeToken_ = msg.resumeToken;
  roomEpochServerMicros_ = msg.roomEpochServerMicros;
  if (joinKind_ != JoinKind::Resumed) {
    lastRoomTime_ = 0.0;
    nextLocalView_ = 1;
  }
  joinCreated_ = msg.created;
  engine::Log::Info("net: joined room \"" + EscapeForLog(msg.roomName) + "\" as actor " +
                    std::to_string(msg.localActor));
  if (pendingMembers_ == 0) FinishJoin();
}

void NetClient::Handle(const RoomMembersMsg& msg) {
  if (room_ == nullptr || pendingMembers_ <= 0) return;
  for (const auto& member : msg.members) {
    if (joinKind_ == JoinKind::Resumed && resumeSnapshot_) {
      resumeSnapshot_->members.push_back(member);
    } else {
      room_->AddPlayer(member);
    }
  }
  pendingMembers_ -= static_cast<int>(msg.members.size());
  if (pendingMembers_ <= 0) FinishJoin();
}

// The callbacks of a join come once the whole member list is here.
void NetClient::FinishJoin() {
  pendingMembers_ = 0;
  switch (joinKind_) {
    case JoinKind::Resumed:
      if (resumeSnapshot_) ApplyResumedRoom(*resumeSnapshot_);
      resumeSnapshot_.reset();
      return ForEachTarget([](NetCallbacks& t) { t.OnConnectionResumed(); });
    case JoinKind::Rejoined: return ForEachTarget([](NetCallbacks& t) { t.OnRoomRejoined(); });
    case JoinKind::Joined:
      if (joinCreated_) ForEachTarget([](NetCallbacks& t) { t.OnCreatedRoom(); });
      ForEachTarget([](NetCallbacks& t) { t.OnJoinedRoom(); });
      return;
  }
}

void NetClient::Handle(const JoinFailedMsg& msg) {
  joining_ = false;
  if (rejoining_) {
    rejoining_ = false;
    return GiveUpReconnecting("the room could not be joined again: " + msg.message);
  }
  const int code = static_cast<int>(msg.code);
  // A server that marks a taken name as a join failure still names the request's
  // mode: a refused Create is a failed create either way.
  const bool wasCreate = msg.wasCreate || msg.mode == JoinMode::Create;
  engine::Log::Warning("net: " + std::string(wasCreate ? "create" : "join") + " failed: " + EscapeForLog(msg.message));
  if (wasCreate) {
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
  if (replayLeft_ > 0) {
    const NetView* target = FindView(msg.viewId);
    if (!TakeReplayed(target != nullptr ? target->instantiationId() : 0, false)) return;
  }
  NetView* view = FindView(msg.viewId);
  if (view == nullptr || view->isDestroyed()) {
    engine::Log::Warning("net: call \"" + EscapeForLog(msg.method) + "\" for unknown view " +
                         std::to_string(msg.viewId) + " dropped");
    return;
  }
  view->ReceiveCall(
      msg.method, msg.args,
      MessageInfo{FindPlayer(msg.senderActor), msg.senderActor, static_cast<double>(msg.roomTimeMicros) / 1e6, view});
}

void NetClient::Handle(const InstantiateEventMsg& msg) {
  if (room_ == nullptr) return;
  const int32_t id = msg.object.viewIds.empty() ? 0 : msg.object.viewIds[0];
  if (replayLeft_ > 0 && !TakeReplayed(id, true)) return;
  BuildRemoteObject(msg);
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
  // A link that reorders (a loopback with jitter, a filter of the game's above the
  // transport) can bring an older state after a newer one; the game's playback
  // takes its states in time order, so the older is dropped here and counted.
  const double sent = FromStateClock(msg.state.sendClock, time());
  if (!view->TakeNewerState(sent, msg.senderActor)) {
    ++statesOvertaken_;
    return;
  }
  view->ReceiveState(msg.state.payload, MessageInfo{FindPlayer(msg.senderActor), msg.senderActor, sent, view});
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
                       " (" + EscapeForLog(msg.detail) + ")");
}

void NetClient::OnConnectionLost(const std::string& reason) {
  const ClientState was = state_;
  const std::string why = pendingFailure_.empty() ? reason : pendingFailure_;
  hop_.reset();
  if (ConnectAgainLater(reason)) return;
  if (StartReconnecting(why)) return;
  connection_.reset();
  const bool hadRoom = room_ != nullptr;
  if (hadRoom) ClearRoom();
  joining_ = false;
  leaving_ = false;
  resumeToken_.clear();
  shutdownHeard_ = false;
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

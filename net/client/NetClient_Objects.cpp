// NetClient: rooms, members, networked objects and the state streams of views.
#include <algorithm>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "net/client/NetClient.h"
#include "net/client/NetView.h"
#include "net/protocol/TextCheck.h"

namespace net {

bool NetClient::SendJoin(JoinMode mode, const std::string& roomName, const RoomOptions& options) {
  if (!isConnected() || room_ != nullptr || joining_) {
    engine::Log::Warning("net: cannot join room \"" + roomName + "\" now (" + ToString(state_) +
                         (room_ != nullptr ? ", in a room" : "") + (joining_ ? ", joining" : "") + ")");
    return false;
  }
  lastJoin_ = JoinRoomMsg{mode, roomName, options};
  joinStartMicros_ = now();
  hopRedirect_.reset();
  joining_ = Send(*lastJoin_);
  return joining_;
}

bool NetClient::JoinOrCreateRoom(const std::string& roomName, const RoomOptions& options) {
  return SendJoin(JoinMode::JoinOrCreate, roomName, options);
}

bool NetClient::JoinRoom(const std::string& roomName) { return SendJoin(JoinMode::Join, roomName, {}); }

bool NetClient::CreateRoom(const std::string& roomName, const RoomOptions& options) {
  return SendJoin(JoinMode::Create, roomName, options);
}

bool NetClient::LeaveRoom() {
  // Leaving while the link is down: the seat is given up here; the server lets it go.
  if (state_ == ClientState::Reconnecting) {
    GiveUpReconnecting("left the room while reconnecting");
    return true;
  }
  if (room_ == nullptr || leaving_ || !isConnected()) return false;
  leaving_ = Send(LeaveRoomMsg{});
  return leaving_;
}

NetPlayer* NetClient::localPlayer() const { return room_ != nullptr ? room_->GetPlayer(localActor_) : nullptr; }

NetPlayer* NetClient::masterClient() const {
  return room_ != nullptr ? room_->GetPlayer(room_->masterClientActor()) : nullptr;
}

bool NetClient::isMasterClient() const { return room_ != nullptr && room_->masterClientActor() == localActor_; }

std::vector<NetPlayer*> NetClient::playerList() const {
  return room_ != nullptr ? room_->players() : std::vector<NetPlayer*>{};
}

std::vector<NetPlayer*> NetClient::otherPlayers() const {
  auto players = playerList();
  std::erase_if(players, [this](NetPlayer* p) { return p->actorNumber() == localActor_; });
  return players;
}

NetPlayer* NetClient::FindPlayer(int32_t actorNumber) const {
  return room_ != nullptr ? room_->GetPlayer(actorNumber) : nullptr;
}

// Runs before this frame's deliveries, so a member who left in the last frame
// was valid for all of that frame's game code.
void NetClient::PruneDepartedMembers() {
  if (room_ == nullptr || room_->departedCount() == 0) return;
  std::set<int32_t> referred;
  const auto collect = [&](const PropertyTable& table) {
    for (const auto& [key, value] : table.entries()) {
      if (const ActorRef* ref = value.AsActor()) referred.insert(ref->actorNumber);
    }
  };
  collect(room_->customProperties());
  for (NetPlayer* member : room_->players()) collect(member->customProperties());
  for (const auto& [id, object] : objects_) {
    if (object.Get() != nullptr) referred.insert(ViewOwnerActor(id));
  }
  room_->PruneDeparted([&](int32_t actor) { return referred.contains(actor); });
}

NetPlayer* NetClient::ResolvePlayer(const Value* value) const {
  if (value == nullptr || value->AsActor() == nullptr) return nullptr;
  return FindPlayer(value->AsActor()->actorNumber);
}

void NetClient::RegisterView(NetView& view) {
  auto [it, inserted] = views_.emplace(view.viewId(), &view);
  if (!inserted && it->second != &view) {
    engine::Log::Warning("net: view id " + std::to_string(view.viewId()) + " taken over by another object");
    it->second = &view;
  }
}

void NetClient::UnregisterView(NetView& view) {
  auto it = views_.find(view.viewId());
  if (it != views_.end() && it->second == &view) views_.erase(it);
}

NetView* NetClient::FindView(int32_t viewId) const {
  auto it = views_.find(viewId);
  return it == views_.end() ? nullptr : it->second;
}

int32_t NetClient::AllocateViewId() {
  for (int tries = 0; tries < kViewIdsPerActor; ++tries) {
    const int32_t id = localActor_ * kViewIdsPerActor + nextLocalView_;
    nextLocalView_ = nextLocalView_ % (kViewIdsPerActor - 1) + 1;
    if (!views_.contains(id)) return id;
  }
  return 0;
}

engine::GameObject* NetClient::Instantiate(std::string_view templateName, const engine::Vector3& position,
                                           const engine::Quaternion& rotation) {
  if (room_ == nullptr || engine_ == nullptr || !isConnected()) {
    engine::Log::Error("net: Instantiate of \"" + std::string(templateName) + "\" outside a room");
    return nullptr;
  }
  engine::GameObject* object = engine_->Instantiate(templateName, position, rotation);
  if (object == nullptr) return nullptr;
  auto views = object->GetComponentsInChildren<NetView>(true);
  if (views.empty()) {
    engine::Log::Warning("net: template \"" + std::string(templateName) + "\" has no NetView; created here only");
    return object;
  }
  InstantiateMsg msg{std::string(templateName), position, rotation, {}};
  for (size_t i = 0; i < views.size(); ++i) msg.viewIds.push_back(AllocateViewId());
  const double now = time();
  for (size_t i = 0; i < views.size(); ++i)
    views[i]->AssignNetworkIdentity(msg.viewIds[i], localActor_, msg.viewIds[0], now);
  objects_[msg.viewIds[0]] = object->handle();
  Send(msg);
  return object;
}

void NetClient::BuildRemoteObject(const InstantiateEventMsg& msg) {
  if (engine_ == nullptr) return;
  const InstantiateMsg& made = msg.object;
  if (made.viewIds.empty() || objects_.contains(made.viewIds[0])) return;  // ours, kept through a resume
  engine::GameObject* object = engine_->Instantiate(made.templateName, made.position, made.rotation);
  if (object == nullptr) return;
  auto views = object->GetComponentsInChildren<NetView>(true);
  if (views.size() != made.viewIds.size()) {
    engine::Log::Warning("net: template \"" + EscapeForLog(made.templateName) + "\" has " +
                         std::to_string(views.size()) + " views, its creator sent " +
                         std::to_string(made.viewIds.size()));
  }
  const size_t count = std::min(views.size(), made.viewIds.size());
  for (size_t i = 0; i < count; ++i)
    views[i]->AssignNetworkIdentity(made.viewIds[i], msg.senderActor, made.viewIds[0], msg.roomTime);
  objects_[made.viewIds[0]] = object->handle();
}

void NetClient::Destroy(engine::GameObject* object) {
  if (object == nullptr || engine_ == nullptr) return;
  NetView* view = object->GetComponent<NetView>();
  if (view == nullptr || room_ == nullptr || view->isSceneView()) {
    engine_->Destroy(object);
    return;
  }
  if (!view->isMine() && !isMasterClient()) {
    engine::Log::Warning("net: cannot destroy view " + std::to_string(view->viewId()) + " of another member");
    return;
  }
  Send(DestroyMsg{view->instantiationId()});
  objects_.erase(view->instantiationId());
  engine_->Destroy(object);
}

void NetClient::DestroyObjectsOf(int32_t actor) {
  for (auto it = objects_.begin(); it != objects_.end();) {
    if (ViewOwnerActor(it->first) != actor) {
      ++it;
      continue;
    }
    if (engine::GameObject* object = it->second.Get()) engine_->Destroy(object);
    it = objects_.erase(it);
  }
}

void NetClient::DestroyAllObjects() {
  for (auto& [id, handle] : objects_) {
    if (engine::GameObject* object = handle.Get()) engine_->Destroy(object);
  }
  objects_.clear();
}

void NetClient::SendDueStates() {
  if (room_ == nullptr || !isConnected()) return;
  const int64_t interval = 1000000 / sendRate_;
  if (now() - lastStateSendMicros_ < interval) return;
  lastStateSendMicros_ = now();
  const MessageInfo info{localPlayer(), localActor_, time(), nullptr};
  // Copy: a serializer may create or destroy views.
  std::vector<NetView*> views;
  for (const auto& [id, view] : views_) views.push_back(view);
  for (NetView* view : views) {
    if (view->isDestroyed() || !view->isMine()) continue;
    if (!view->WriteState(statePayload_, info)) continue;
    const StateMsg msg{view->viewId(), ToStateClock(info.timestamp), statePayload_};
    const Delivery delivery =
        view->synchronization == ViewSynchronization::Reliable ? Delivery::Reliable : Delivery::Unreliable;
    Send(msg, delivery);
  }
}

}  // namespace net

// NetView: identity, call dispatch and the state stream of one object.
#include "net/client/NetView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "net/client/NetClient.h"
#include "net/protocol/TextCheck.h"

namespace net {

NetClient* NetView::client() const { return NetClient::Of(engine()); }

void NetView::SetViewId(int32_t viewId) {
  if (registeredWith_ != nullptr) registeredWith_->UnregisterView(*this);
  viewId_ = viewId;
  ownerActor_ = 0;
  instantiationId_ = 0;
  registeredWith_ = client();
  if (registeredWith_ != nullptr && viewId_ != 0) registeredWith_->RegisterView(*this);
}

void NetView::AssignNetworkIdentity(int32_t viewId, int32_t ownerActor, int32_t instantiationId,
                                    double instantiationTime) {
  if (registeredWith_ != nullptr) registeredWith_->UnregisterView(*this);
  viewId_ = viewId;
  ownerActor_ = ownerActor;
  instantiationId_ = instantiationId;
  instantiationTime_ = instantiationTime;
  registeredWith_ = client();
  if (registeredWith_ != nullptr) registeredWith_->RegisterView(*this);
}

NetPlayer* NetView::owner() const {
  NetClient* c = client();
  return (c == nullptr || isSceneView()) ? nullptr : c->FindPlayer(ownerActor_);
}

bool NetView::isMine() const {
  NetClient* c = client();
  if (c == nullptr) return false;
  if (isSceneView()) return c->isMasterClient();
  return c->localPlayer() != nullptr && c->localPlayer()->actorNumber() == ownerActor_;
}

void NetView::RegisterCall(const std::string& method, CallHandler handler) { handlers_[method] = std::move(handler); }

void NetView::RPC(std::string_view method, CallTarget target, std::vector<Value> args) {
  NetClient* c = client();
  if (c == nullptr) {
    engine::Log::Warning("net: call \"" + std::string(method) + "\" on a view without a network client");
    return;
  }
  c->SendCall(*this, method, target, std::move(args));
}

void NetView::ReceiveCall(const std::string& method, const std::vector<Value>& args, const MessageInfo& info) {
  auto it = handlers_.find(method);
  if (it == handlers_.end()) {
    engine::Log::Warning("net: no handler for call \"" + EscapeForLog(method) + "\" on view " +
                         std::to_string(viewId_));
    return;
  }
  MessageInfo withView = info;
  withView.view = this;
  it->second(args, withView);
}

bool NetView::TakeNewerState(double sentTime, int32_t sender) {
  if (sender == newestStateSender_ && sentTime < newestStateTime_) return false;
  newestStateSender_ = sender;
  newestStateTime_ = sentTime;
  return true;
}

void NetView::ReceiveState(std::span<const uint8_t> payload, const MessageInfo& info) {
  if (observed_ == nullptr || synchronization == ViewSynchronization::Off) return;
  NetStream stream(payload);
  MessageInfo withView = info;
  withView.view = this;
  observed_->OnSerializeView(stream, withView);
}

bool NetView::WriteState(std::vector<uint8_t>& payload, const MessageInfo& info) {
  if (observed_ == nullptr || synchronization == ViewSynchronization::Off) return false;
  NetStream stream;
  observed_->OnSerializeView(stream, info);
  if (stream.count() == 0) return false;
  payload = stream.Encode();
  if (synchronization == ViewSynchronization::Reliable) {
    if (payload == lastSentPayload_) return false;
    lastSentPayload_ = payload;
  }
  return true;
}

void NetView::WarnBadArguments(const std::string& method, const std::vector<Value>& args) const {
  std::string types;
  for (const Value& v : args) types += std::string(types.empty() ? "" : ", ") + ToString(v.type());
  engine::Log::Warning("net: call \"" + EscapeForLog(method) + "\" on view " + std::to_string(viewId_) +
                       " dropped: unexpected arguments (" + types + ")");
}

void NetView::Awake() {
  if (viewId_ != 0 && registeredWith_ == nullptr) SetViewId(viewId_);
}

void NetView::OnDestroy() {
  if (registeredWith_ != nullptr) registeredWith_->UnregisterView(*this);
  registeredWith_ = nullptr;
}

}  // namespace net

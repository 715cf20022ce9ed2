// NetView: the network identity of a scene object: its view id, its owner, remote
// calls by method name and the stream of its observed state.
//
// A view of a networked object gets its id and owner from NetClient::Instantiate
// (or from the creation message on other clients) right after the template is
// built, before any Start. A scene view takes a fixed id below 1000 through
// SetViewId; it has no owner and is "mine" on the master client.
//
// Frame thread only. Handlers run in the network stage of a frame, except that a
// call to all (or to the master, from the master) runs at once inside RPC().
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "net/client/CallConversion.h"
#include "net/client/MessageInfo.h"
#include "net/client/NetObserved.h"
#include "net/client/ViewSynchronization.h"
#include "net/protocol/Protocol.h"

namespace net {

class NetClient;
class NetPlayer;

class NetView : public engine::Component {
 public:
  using CallHandler = std::function<void(const std::vector<Value>& args, const MessageInfo& info)>;

  // How the observed state is streamed; Off until set.
  ViewSynchronization synchronization = ViewSynchronization::Off;

  int32_t viewId() const { return viewId_; }
  // Gives a scene view its fixed id (1..999) and registers it with the client.
  void SetViewId(int32_t viewId);
  int32_t ownerActorNr() const { return ownerActor_; }
  // The owning member, or none for a scene view or an owner who has left.
  NetPlayer* owner() const;
  bool isMine() const;
  bool isSceneView() const { return viewId_ > 0 && viewId_ < kViewIdsPerActor; }
  int32_t instantiationId() const { return instantiationId_; }
  // Room time (seconds) at which the object was created: the server's stamp for
  // another member's object, this client's room clock for its own.
  double instantiationTime() const { return instantiationTime_; }
  NetClient* client() const;

  // The component whose state is streamed (it must outlive the view or be reset).
  void SetObserved(NetObserved* observed) { observed_ = observed; }
  NetObserved* observed() const { return observed_; }

  // Handlers of incoming calls by method name; a second registration replaces the first.
  void RegisterCall(const std::string& method, CallHandler handler);
  // A typed handler: the call's arguments must match Args exactly, else it is
  // dropped with a warning.
  template <class... Args, class F>
  void RegisterTypedCall(const std::string& method, F handler) {
    RegisterCall(method, [this, method, handler](const std::vector<Value>& args, const MessageInfo& info) {
      auto typed = ArgsAs<Args...>(args);
      if (!typed) return WarnBadArguments(method, args);
      std::apply([&](auto&&... a) { handler(a..., info); }, *typed);
    });
  }

  // Sends a remote call. To All (and AllBuffered) it runs here at once, then on
  // the others in sending order; to Others it runs only elsewhere.
  void RPC(std::string_view method, CallTarget target, std::vector<Value> args = {});
  template <class... Args>
  void RPC(std::string_view method, CallTarget target, Args&&... args) {
    RPC(method, target, std::vector<Value>{Value(std::forward<Args>(args))...});
  }

  // Used by the client.
  void AssignNetworkIdentity(int32_t viewId, int32_t ownerActor, int32_t instantiationId,
                             double instantiationTime = 0.0);
  void ReceiveCall(const std::string& method, const std::vector<Value>& args, const MessageInfo& info);
  void ReceiveState(std::span<const uint8_t> payload, const MessageInfo& info);
  // Writes the observed state; false when there is nothing to send now.
  bool WriteState(std::vector<uint8_t>& payload, const MessageInfo& info);

  void Awake() override;
  void OnDestroy() override;

  // A stream is sequenced, as its transport channel is: true when a state sent at
  // sentTime by sender is newer than the last one taken (and takes it), false for
  // one overtaken on the way, which is dropped (a new sender starts afresh).
  bool TakeNewerState(double sentTime, int32_t sender);

 private:
  void WarnBadArguments(const std::string& method, const std::vector<Value>& args) const;

  int32_t viewId_ = 0;
  int32_t ownerActor_ = 0;
  int32_t instantiationId_ = 0;
  double instantiationTime_ = 0.0;
  NetObserved* observed_ = nullptr;
  std::map<std::string, CallHandler, std::less<>> handlers_;
  std::vector<uint8_t> lastSentPayload_;
  double newestStateTime_ = 0.0;  // of the last state taken, from newestStateSender_
  int32_t newestStateSender_ = 0;
  NetClient* registeredWith_ = nullptr;
};

}  // namespace net

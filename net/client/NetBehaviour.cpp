// NetBehaviour: callback registration for game components.
#include "net/client/NetBehaviour.h"

#include "engine/core/Engine.h"
#include "net/client/NetClient.h"
#include "net/client/NetView.h"

namespace net {

NetView* NetBehaviour::netView() const { return gameObject().GetComponentInParent<NetView>(); }

NetClient* NetBehaviour::client() const { return NetClient::Of(engine()); }

void NetBehaviour::OnEnable() {
  registeredWith_ = client();
  if (registeredWith_ != nullptr) registeredWith_->AddCallbackTarget(this);
}

void NetBehaviour::OnDisable() {
  if (registeredWith_ != nullptr) registeredWith_->RemoveCallbackTarget(this);
  registeredWith_ = nullptr;
}

}  // namespace net

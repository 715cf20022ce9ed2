// NetBehaviour: the base of game components that hear the network client's
// callbacks and use the NetView of their object. Registers its callbacks while
// enabled; unregisters when disabled or destroyed.
#pragma once

#include "engine/core/Component.h"
#include "net/client/NetCallbacks.h"

namespace net {

class NetClient;
class NetView;

class NetBehaviour : public engine::Component, public NetCallbacks {
 public:
  // The NetView on this object or its nearest ancestor, or none.
  NetView* netView() const;
  // The engine's network client, or none.
  NetClient* client() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  NetClient* registeredWith_ = nullptr;
};

}  // namespace net

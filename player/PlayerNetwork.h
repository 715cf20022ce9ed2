// The networked soldier: one per playing room member, created by its owner at
// every spawn and copied on every other client. So far it carries what spawning
// needs (owner, team, the sound object the death camera looks at, the primary
// weapon choice) and streams its pose; replication of aim, weapons and movement
// state, damage and death join it with the networked player.
#pragma once

#include "engine/core/Component.h"
#include "net/client/NetObserved.h"

namespace engine {
class Transform;
}

class PlayerNetwork : public engine::Component, public net::NetObserved {
 public:
  int primaryWeaponIndex = 0;

  // Actor number of the owning member (0 before the network identity is set).
  int playerID() const;
  // The owner's "Team" (0 when unknown).
  int Team() const;
  bool isMine() const;
  // The child object that carries the soldier's sounds; the soldier's root without one.
  engine::Transform* SoundTransform();
  void SetPrimaryWeapon(int index) { primaryWeaponIndex = index; }

  void Start() override;
  void OnDestroy() override;
  void OnSerializeView(net::NetStream& stream, const net::MessageInfo& info) override;
};

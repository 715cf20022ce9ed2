// Rocket: the flying rocket of the rocket launcher, created through the network by
// its shooter so that every client holds a copy owned by him.
//
// Every copy is pushed off once at its first step, flies by physics and shows the
// explosion where it first touches something. Only the owner's copy deals the
// blast (through the one hit zone it finds within reach) and removes the rocket
// from every client: at that first collision, or `waitTime` seconds after launch
// when it touched nothing. A copy that collides again before the removal arrives
// only shows another explosion.
#pragma once

#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace engine {
class Collider;
}

class Rocket : public engine::Component {
 public:
  // The rocket launcher's catalogue index: the blast deals that record's zone damage.
  static constexpr int kLauncherIndex = 3;
  static constexpr float MissileForce = 4000.0f;  // launch force, newtons over one step

  float speed = 100.0f;   // kept with the template's settings; the launch uses MissileForce
  std::string explosion;  // template of the effect created at the point of impact
  float waitTime = 5.0f;  // seconds a rocket that hits nothing lives
  float radius = 3.0f;    // blast radius, units
  // Room time (seconds) at which the owner's soldier was killed while this
  // rocket flew; unset (infinity) while he lives.
  double ownerKilledAt = std::numeric_limits<double>::infinity();

  // The room time of the launch: the creation of this networked copy.
  double launchedAt() const;
  // True when the launch came before the owner's death at killedAt (room time).
  bool LaunchedBefore(double killedAt) const { return launchedAt() <= killedAt; }

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  // The blast of the owner's copy at a point: the last collider within `radius`,
  // in query order, that is a hit zone; none when there is no zone in reach.
  engine::Collider* FindBlastZone(const engine::Vector3& center);

 private:
  bool IsOwnersCopy() const;
  void RemoveEverywhere();
  engine::Routine Lifetime();

  bool removing_ = false;  // the owner asked the network to remove this rocket
};

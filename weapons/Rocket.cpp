// Rocket: launch, lifetime, impact and blast.
#include "weapons/Rocket.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "net/client/NetClient.h"
#include "net/client/NetView.h"
#include "weapons/HitBox.h"

void Rocket::Start() {
  // An ordinary force over one physics step: the launch speed is the force times
  // the step length over the rocket's mass.
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) {
    body->AddRelativeForce(engine::Vector3(0.0f, 0.0f, MissileForce));
  }
  StartRoutine("Lifetime", Lifetime());
}

engine::Routine Rocket::Lifetime() {
  co_await engine::Seconds(waitTime);
  if (IsOwnersCopy()) RemoveEverywhere();
}

void Rocket::OnCollisionEnter(const engine::Collision& /*collision*/) {
  // The effect turns itself; it starts unrotated at the rocket.
  const engine::Vector3 position = transform().position();
  if (!explosion.empty()) engine().Instantiate(explosion, position, engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  if (!IsOwnersCopy() || removing_) return;
  if (engine::Collider* zone = FindBlastZone(position)) {
    if (auto* hitBox = zone->gameObject().GetComponent<HitBox>()) {
      hitBox->Damage({kLauncherIndex, static_cast<int32_t>(hitBox->bodyPart), 0}, zone->transform().position());
    }
  }
  RemoveEverywhere();
}

engine::Collider* Rocket::FindBlastZone(const engine::Vector3& center) {
  engine::Collider* found = nullptr;
  for (engine::Collider* collider : engine::PhysicsWorld::Of(engine()).OverlapSphere(
           center, radius, engine::LayerMask::kAllLayers, engine::QueryTriggers::Collide)) {
    if (collider->gameObject().tag == "Body") found = collider;
  }
  return found;
}

double Rocket::launchedAt() const {
  const auto* view = gameObject().GetComponent<net::NetView>();
  return view != nullptr ? view->instantiationTime() : 0.0;
}

bool Rocket::IsOwnersCopy() const {
  const auto* view = gameObject().GetComponent<net::NetView>();
  return view != nullptr && view->isMine();
}

void Rocket::RemoveEverywhere() {
  removing_ = true;
  if (net::NetClient* client = net::NetClient::Of(engine())) client->Destroy(&gameObject());
}

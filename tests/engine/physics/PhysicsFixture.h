// Helpers of the physics tests: a real engine, real colliders, hook counters.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"

namespace physics_test {

using engine::Vector3;

// Counts the trigger and collision hooks its object receives.
class ContactLog : public engine::Component {
 public:
  struct Entry {
    std::string what;   // "enter", "exit", "collision" or "collision exit"
    std::string other;  // the other collider's object
  };
  void OnTriggerEnter(engine::Collider& other) override { entries.push_back({"enter", other.gameObject().name}); }
  void OnTriggerExit(engine::Collider& other) override { entries.push_back({"exit", other.gameObject().name}); }
  void OnCollisionEnter(const engine::Collision& collision) override {
    entries.push_back({"collision", collision.gameObject->name});
    collisions.push_back(collision);
  }
  void OnCollisionExit(const engine::Collision& collision) override {
    entries.push_back({"collision exit", collision.gameObject->name});
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const Entry& e : entries) n += e.what == what ? 1 : 0;
    return n;
  }
  std::vector<Entry> entries;
  std::vector<engine::Collision> collisions;
};

class PhysicsTest : public ::testing::Test {
 protected:
  engine::PhysicsWorld& world() { return engine::PhysicsWorld::Of(engine); }

  engine::BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size = Vector3(1.0f),
                           bool trigger = false) {
    engine::GameObject* object = engine.CreateObject(name);
    object->transform().SetPosition(position);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
  }

  engine::SphereCollider* Sphere(const std::string& name, const Vector3& position, float radius) {
    engine::GameObject* object = engine.CreateObject(name);
    object->transform().SetPosition(position);
    auto* sphere = object->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(radius);
    return sphere;
  }

  // A floor whose top face is at height y.
  engine::BoxCollider* Floor(float y = 0.0f, const std::string& name = "Floor") {
    return Box(name, Vector3(0.0f, y - 0.5f, 0.0f), Vector3(200.0f, 1.0f, 200.0f));
  }

  // A soldier-like capsule whose object origin is at its feet.
  engine::CharacterController* Character(const Vector3& feet, const std::string& name = "Player") {
    engine::GameObject* object = engine.CreateObject(name);
    object->tag = "Player";
    object->transform().SetPosition(feet);
    auto* controller = object->AddComponent<engine::CharacterController>();
    controller->SetHeight(2.0f);
    controller->SetRadius(0.5f);
    controller->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
    return controller;
  }

  // Runs frames of 1/60 s, calling Move with velocity x frame time after each.
  void Walk(engine::CharacterController& controller, const Vector3& velocity, int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.Frame(1.0 / 60.0);
      controller.Move(velocity * engine.time().deltaTime());
    }
  }

  engine::Engine engine;
};

}  // namespace physics_test

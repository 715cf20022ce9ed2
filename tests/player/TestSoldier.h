// A soldier for movement tests, shaped like the game's soldier: a capsule 2 high
// with a 0.4 radius standing on its root, the body turned by the look on the root,
// a first-person rig at eye height holding the player camera, tagged "Player" on
// the layer ray casts ignore.
#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "player/FPSController.h"
#include "player/FPSMouseLook.h"
#include "player/LadderScript.h"
#include "rules/GameSettings.h"

namespace testing_support {

struct TestSoldier {
  engine::GameObject* root = nullptr;
  engine::CharacterController* capsule = nullptr;
  FPSController* controller = nullptr;
  FPSMouseLook* bodyLook = nullptr;
  FPSMouseLook* cameraLook = nullptr;
  engine::Transform* rig = nullptr;
  engine::Transform* camera = nullptr;

  engine::Vector3 position() const { return root->transform().position(); }
};

inline TestSoldier BuildTestSoldier(engine::Engine& engine, const engine::Vector3& position, float yawDegrees = 0.0f) {
  TestSoldier soldier;
  engine::Engine::BuildScope scope(engine);
  soldier.root = engine.CreateObject("Soldier");
  soldier.root->tag = "Player";
  soldier.root->layer = engine::LayerMask::kIgnoreRaycastLayer;
  soldier.root->transform().SetPosition(position);
  soldier.root->transform().SetRotation(engine::math::Euler(0.0f, yawDegrees, 0.0f));
  soldier.capsule = soldier.root->AddComponent<engine::CharacterController>();
  soldier.capsule->SetHeight(2.0f);
  soldier.capsule->SetRadius(0.4f);
  soldier.capsule->SetCenter({0.0f, 1.0f, 0.0f});
  soldier.bodyLook = soldier.root->AddComponent<FPSMouseLook>();
  soldier.bodyLook->axes = FPSMouseLook::RotationAxes::MouseX;
  engine::GameObject* rig = engine.CreateObject("FirstPersonView", &soldier.root->transform());
  rig->transform().SetLocalPosition({0.0f, 1.7f, 0.0f});
  engine::GameObject* camera = engine.CreateObject("PlayerCamera", &rig->transform());
  camera->AddComponent<engine::Camera>();
  soldier.cameraLook = camera->AddComponent<FPSMouseLook>();
  soldier.cameraLook->axes = FPSMouseLook::RotationAxes::MouseY;
  soldier.rig = &rig->transform();
  soldier.camera = &camera->transform();
  soldier.controller = soldier.root->AddComponent<FPSController>();
  soldier.controller->firstPersonView = soldier.rig;
  soldier.controller->playerCamera = soldier.camera;
  return soldier;
}

inline engine::GameObject* AddBlock(engine::Engine& engine, const char* name, const engine::Vector3& position,
                                    const engine::Vector3& size, const engine::Vector3& eulerDegrees = {0, 0, 0}) {
  engine::GameObject* block = engine.CreateObject(name);
  block->transform().SetPosition(position);
  block->transform().SetRotation(engine::math::Euler(eulerDegrees));
  block->AddComponent<engine::BoxCollider>()->SetSize(size);
  return block;
}

// A ladder volume as the maps place them, with its ladder component.
inline engine::GameObject* AddLadder(engine::Engine& engine, const engine::Vector3& position,
                                     const engine::Vector3& size, float yawDegrees) {
  engine::Engine::BuildScope scope(engine);
  engine::GameObject* ladder = AddBlock(engine, "Ladder", position, size, {0.0f, yawDegrees, 0.0f});
  ladder->layer = engine::LayerMask::kIgnoreRaycastLayer;
  ladder->AddComponent<LadderScript>();
  return ladder;
}

// The virtual input back at rest, as each test starts and ends.
inline void ResetVirtualInput() {
  GameSettings::moveDirection = {0.0f, 0.0f};
  GameSettings::lookDirection = {0.0f, 0.0f};
  GameSettings::mobileJumping = false;
  GameSettings::menuOpened = false;
  GameSettings::currentFOV = GameSettings::defaultFOV;
}

}  // namespace testing_support

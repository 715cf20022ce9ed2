// The camera, first-person holder and hand that a soldier's weapon inventory
// needs, armed with the shipped weapon table: shared by the test fixtures that
// arm a soldier without a network. The camera sits at eye height looking along +Z.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "rules/WeaponCatalogue.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponLoadout.h"

namespace testing_support {

// Builds the rig under root, arms weapons with it and returns the camera.
inline engine::GameObject* ArmSoldierRig(engine::Engine& engine, engine::GameObject& root, PlayerWeapons& weapons) {
  engine::GameObject* camera = engine.CreateObject("PlayerCamera", &root.transform());
  camera->transform().SetLocalPosition({0.0f, 1.7f, 0.0f});
  camera->AddComponent<engine::Camera>();
  engine::GameObject* holder = engine.CreateObject("FirstPersonView", &camera->transform());
  weapons.firstPersonAudioSource = holder->AddComponent<engine::AudioSource>();
  engine::GameObject* hand = engine.CreateObject("Hand", &root.transform());
  weapons.thirdPersonAudioSource = hand->AddComponent<engine::AudioSource>();
  weapons.playerCamera = camera;
  WeaponLoadout::Arm(engine, weapons, holder->transform(), hand->transform(), WeaponCatalogue::Shipped());
  return camera;
}

}  // namespace testing_support

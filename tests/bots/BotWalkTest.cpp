// A soldier on the real physics of City follows a path of the navigation mesh
// through the driver: from behind a building, around it, and up its ladder onto
// the roof.
#include <gtest/gtest.h>

#include "bots/NavGeometry.h"
#include "bots/NavMesh.h"
#include "bots/NavRoute.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "player/FPSController.h"
#include "player/FPSControllerDriver.h"
#include "player/FPSMouseLook.h"
#include "player/LadderScript.h"
#include "rules/GameSettings.h"
#include "scenery/GameScenes.h"

using engine::Vector3;

namespace {

// The soldier's shape: a capsule 2 high with a 0.4 radius, the body turned by the
// look on the root, the camera at eye height, tagged "Player" for the ladders.
FPSController* BuildSoldier(engine::Engine& engine, const Vector3& position) {
  engine::Engine::BuildScope scope(engine);
  engine::GameObject* root = engine.CreateObject("Soldier");
  root->tag = "Player";
  root->layer = engine::LayerMask::kIgnoreRaycastLayer;
  root->transform().SetPosition(position);
  auto* capsule = root->AddComponent<engine::CharacterController>();
  capsule->SetHeight(2.0f);
  capsule->SetRadius(0.4f);
  capsule->SetCenter({0.0f, 1.0f, 0.0f});
  root->AddComponent<FPSMouseLook>()->axes = FPSMouseLook::RotationAxes::MouseX;
  engine::GameObject* rig = engine.CreateObject("FirstPersonView", &root->transform());
  rig->transform().SetLocalPosition({0.0f, 1.7f, 0.0f});
  engine::GameObject* camera = engine.CreateObject("PlayerCamera", &rig->transform());
  camera->AddComponent<engine::Camera>();
  camera->AddComponent<FPSMouseLook>()->axes = FPSMouseLook::RotationAxes::MouseY;
  auto* controller = root->AddComponent<FPSController>();
  controller->firstPersonView = &rig->transform();
  controller->playerCamera = &camera->transform();
  return controller;
}

void ResetInput() {
  GameSettings::moveDirection = {0.0f, 0.0f};
  GameSettings::lookDirection = {0.0f, 0.0f};
  GameSettings::mobileJumping = false;
  GameSettings::menuOpened = false;
}

}  // namespace

TEST(BotWalk, ASoldierWalksAroundABuildingAndUpItsLadderOntoTheRoof) {
  ResetInput();
  engine::Engine engine;
  RegisterGameScenes(engine);
  engine.scenes().LoadScene("City");
  engine.Frame(1.0 / 60.0);
  engine::Transform* ladders = engine.Find("_ReferencePoints")->transform().Find("Ladders");
  for (engine::Transform* ladder : ladders->children()) ladder->gameObject().AddComponent<LadderScript>();
  const NavGeometry geometry = NavGeometryFromScene(engine);
  std::string error;
  const auto mesh = NavMesh::Build(geometry, error);
  ASSERT_NE(mesh, nullptr) << error;

  // North of Building1; its ladder (Ladder1) leans on its south wall.
  const Vector3 start{-30.0f, 0.1f, -4.0f};
  const NavLink* ladder = nullptr;
  for (const NavLink& link : geometry.links) {
    if (link.ladder == "Ladder1") ladder = &link;
  }
  ASSERT_NE(ladder, nullptr);
  const std::vector<NavWaypoint> path = mesh->FindPath(start, ladder->to);
  ASSERT_GE(path.size(), 3u);
  bool climbs = false;
  for (const NavWaypoint& corner : path) climbs = climbs || corner.link >= 0;
  ASSERT_TRUE(climbs);

  FPSController* soldier = BuildSoldier(engine, start);
  for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60.0);
  auto* driver = soldier->gameObject().AddComponent<FPSControllerDriver>();
  driver->soldier = soldier;
  GiveRoute(*driver, path, mesh->links(), ladders);
  for (int i = 0; i < 60 * 60 && !driver->idle(); ++i) engine.Frame(1.0 / 60.0);
  EXPECT_TRUE(driver->idle());
  EXPECT_EQ(driver->ordersGivenUp(), 0);
  const Vector3 at = soldier->transform().position();
  EXPECT_GT(at.y, 5.5f) << "not on the roof: " << at.x << ", " << at.y << ", " << at.z;
  EXPECT_LT(engine::math::Distance(at, ladder->to), 2.0f);
  ResetInput();
}

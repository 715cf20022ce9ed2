// Scene wiring of a joined room's map.
#include "lobby/MatchSceneWiring.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "match/RoomController.h"
#include "player/LadderScript.h"
#include "weapons/AmmoSpot.h"

namespace {

std::vector<engine::Transform*> ChildrenOf(engine::Transform* parent) {
  return parent != nullptr ? parent->children() : std::vector<engine::Transform*>{};
}

}  // namespace

RoomController* WireMatchScene(engine::Engine& engine, std::string_view matchControllerTemplate,
                               std::string_view buySpotTemplate) {
  engine::GameObject* points = engine.Find("_ReferencePoints");
  engine::Transform* welcomeCamera = points != nullptr ? points->transform().Find("WelcomeCamera") : nullptr;
  if (welcomeCamera == nullptr) {
    engine::Log::Error("Map scene has no _ReferencePoints/WelcomeCamera; no match controller was created");
    return nullptr;
  }
  engine::GameObject* controllerObject =
      engine.Instantiate(matchControllerTemplate, welcomeCamera->position(), welcomeCamera->rotation());
  RoomController* rc = controllerObject != nullptr ? controllerObject->GetComponent<RoomController>() : nullptr;
  if (rc == nullptr) {
    engine::Log::Error("The match controller template made no RoomController");
    return nullptr;
  }
  engine::Transform& root = points->transform();
  for (engine::Transform* spot : ChildrenOf(root.Find("BuySpots"))) {
    engine::GameObject* instance = engine.Instantiate(buySpotTemplate, spot->position(), spot->rotation());
    if (auto* ammo = instance != nullptr ? instance->GetComponent<AmmoSpot>() : nullptr) {
      ammo->rc = rc;
      ammo->thisT = &instance->transform();
    }
  }
  for (engine::Transform* ladder : ChildrenOf(root.Find("Ladders"))) {
    ladder->gameObject().AddComponent<LadderScript>();
  }
  for (engine::Transform* spawn : ChildrenOf(root.Find("SpawnPoints"))) {
    const std::string& name = spawn->gameObject().name;
    if (name.rfind("TeamASpawn", 0) == 0) rc->teamASpawnPoints.push_back(&spawn->gameObject());
    if (name.rfind("TeamBSpawn", 0) == 0) rc->teamBSpawnPoints.push_back(&spawn->gameObject());
  }
  return rc;
}

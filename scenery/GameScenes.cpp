// Scenes of the game. The menu scene is an empty placeholder until the lobby exists.
#include "scenery/GameScenes.h"

#include "engine/core/Engine.h"
#include "scenery/MapScene.h"
#include "settings/ContentPaths.h"

void RegisterGameScenes(engine::Engine& engine) {
  engine.scenes().AddToBuildList("_MainMenu", [](engine::Engine& e) { e.CreateObject("_MainMenu"); });
  for (const char* map : {"City", "Halloween", "Island"}) {
    engine.scenes().AddToBuildList(
        map, [map](engine::Engine& e) { BuildMapScene(e, ContentPath(std::string("maps/") + map + ".json")); });
  }
}

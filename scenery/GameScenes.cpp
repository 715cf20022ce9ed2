// Scenes of the game.
#include "scenery/GameScenes.h"

#include "engine/core/Engine.h"
#include "rules/ContentPaths.h"
#include "scenery/MainMenuScene.h"
#include "scenery/MapScene.h"

void RegisterGameScenes(engine::Engine& engine, bool menuFullScreen) {
  RegisterMenuTemplates(engine);
  engine.scenes().AddToBuildList("_MainMenu",
                                 [menuFullScreen](engine::Engine& e) { BuildMainMenuScene(e, menuFullScreen); });
  for (const char* map : {"City", "Halloween", "Island"}) {
    engine.scenes().AddToBuildList(
        map, [map](engine::Engine& e) { BuildMapScene(e, ContentPath(std::string("maps/") + map + ".json")); });
  }
}

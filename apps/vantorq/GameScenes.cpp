// Scenes of the game. The menu scene is an empty placeholder until the lobby exists.
#include "GameScenes.h"

#include "engine/core/Engine.h"

void RegisterGameScenes(engine::Engine& engine) {
  engine.scenes().AddToBuildList("_MainMenu", [](engine::Engine& e) { e.CreateObject("_MainMenu"); });
}

// The build list of the game's scenes.
#pragma once

namespace engine {
class Engine;
}

// Index 0 is the menu scene "_MainMenu".
void RegisterGameScenes(engine::Engine& engine);

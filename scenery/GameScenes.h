// The build list of the game: the menu scene "_MainMenu" at index 0, then the
// maps "City", "Halloween" and "Island" (the lobby's player-limit tables follow
// map indices 0, 1, 2).
#pragma once

namespace engine {
class Engine;
}

void RegisterGameScenes(engine::Engine& engine);

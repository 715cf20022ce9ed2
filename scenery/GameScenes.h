// The build list of the game: the menu scene "_MainMenu" at index 0, then the
// maps "City", "Halloween" and "Island" (the lobby's player-limit tables follow
// map indices 0, 1, 2), and the menu's templates.
#pragma once

namespace engine {
class Engine;
}

// menuFullScreen: whether the lobby asks for the full screen at start-up (a
// phone does; a desktop window keeps its frame).
void RegisterGameScenes(engine::Engine& engine, bool menuFullScreen = true);

// The menu scene "_MainMenu" (build index 0): the lobby controller and every
// lobby window, the stage on which the chosen politician turns on a plinth, and
// the daily bonus chest room with its own camera. Built in code; the room-list
// row is the template kRoomRowTemplate.
#pragma once

namespace engine {
class Engine;
}

inline constexpr const char* kRoomRowTemplate = "RoomRow";

// Registers the menu's templates (the room-list row).
void RegisterMenuTemplates(engine::Engine& engine);
// Builds the scene into the engine's current scene; fullScreen is the lobby's
// start-up request (a phone's full screen; false keeps a desktop window).
void BuildMainMenuScene(engine::Engine& engine, bool fullScreen);

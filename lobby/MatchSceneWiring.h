// Wires a freshly loaded map scene into a new match: the match controller at the
// welcome camera, ammunition spots at the buy spots, ladder components on the
// ladder volumes, and the team spawn lists.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}
class RoomController;

// Returns the new match controller, or none (and an error line) when the scene
// has no "_ReferencePoints/WelcomeCamera" or the template makes no controller.
RoomController* WireMatchScene(engine::Engine& engine, std::string_view matchControllerTemplate,
                               std::string_view buySpotTemplate);

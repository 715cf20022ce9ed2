// The moving scenery of a map file's optional "props" list: decorative boxes
// without colliders that spin ("spin", Rotate), bob or sway on a sine
// ("bob", "sway", SmoothSineMovement) or carry a flickering light ("flicker",
// LightBehaviorAuto). Shots, soldiers and bots pass through them.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Engine;
}

// Builds the props under a "Props" object; a map without the list gets none.
// Throws nlohmann::json::exception for a malformed entry (the map loader reports it).
void BuildMapProps(engine::Engine& engine, const nlohmann::json& map);

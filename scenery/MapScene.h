// Map scenes built from the map files in content/maps/: static geometry with
// colliders and surface tags, and the "_ReferencePoints" object the match wires
// itself to ("WelcomeCamera", "BuySpots", "Ladders", "SpawnPoints"), plus water.
#pragma once

#include <filesystem>

namespace engine {
class Engine;
}

// Water volumes sit on their own layer; ladders, which shots must pass through,
// on the layer ray casts ignore (engine::LayerMask::kIgnoreRaycastLayer).
inline constexpr int kWaterLayer = 4;

// Builds the map described by the file into the engine's current scene; false
// (and an error line) when the file is missing or malformed, leaving what was
// built so far.
bool BuildMapScene(engine::Engine& engine, const std::filesystem::path& mapFile);

// Object templates of the weapons: the bullet impact effects by surface, the
// networked rocket of the launcher and its explosion.
#pragma once

namespace engine {
class Engine;
}

inline constexpr const char* kImpactConcreteTemplate = "ImpactConcrete";
inline constexpr const char* kImpactMetalTemplate = "ImpactMetal";
inline constexpr const char* kImpactWoodTemplate = "ImpactWood";
inline constexpr const char* kRocketTemplate = "rocketLunched";  // networked: made by name on every client
inline constexpr const char* kRocketExplosionTemplate = "RocketExplosion";
// Rockets fly on their own layer, which passes through other rockets.
inline constexpr int kRocketLayer = 8;

void RegisterWeaponTemplates(engine::Engine& engine);

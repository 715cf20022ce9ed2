// Object templates of the weapons: the bullet impact effects by surface.
#pragma once

namespace engine {
class Engine;
}

inline constexpr const char* kImpactConcreteTemplate = "ImpactConcrete";
inline constexpr const char* kImpactMetalTemplate = "ImpactMetal";
inline constexpr const char* kImpactWoodTemplate = "ImpactWood";

void RegisterWeaponTemplates(engine::Engine& engine);

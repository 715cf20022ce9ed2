// The soldier template of one politician: the networked player with its weapon
// inventory (every weapon of the shipped weapon table, first- and third-person),
// the first-person view with hands, the third-person body on the humanoid rig
// wearing the politician's suit until a team look replaces it, the hit zones,
// the sounds, and the name label with the title badge.
#pragma once

#include "engine/math/Color.h"
#include "rules/Politicians.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

struct SoldierLook {
  engine::Color suit;  // the template's own look (team 0)
  engine::Color skin;
  engine::Color hair;
};

engine::GameObject* BuildSoldier(engine::Engine& engine, const Politician& politician, const SoldierLook& look);

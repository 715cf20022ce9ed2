// WeaponLoadout: arms an inventory with every weapon of a weapon table, in the
// table's order: a record per entry with its first-person model under the view's
// holder and its third-person model in the body's hand, and the impact effects.
#pragma once

namespace engine {
class Engine;
class Transform;
}  // namespace engine
class PlayerWeapons;
class WeaponCatalogue;

struct WeaponLoadout {
  static void Arm(engine::Engine& engine, PlayerWeapons& weapons, engine::Transform& firstPersonHolder,
                  engine::Transform& thirdPersonHand, const WeaponCatalogue& catalogue);
};

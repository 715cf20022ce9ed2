// WeaponPictures: the buy menu's pictures of the named weapons, drawn from
// plain shapes (barrel, body, stock, grip, magazine) in a dark metal tone, one
// hidden picture per known weapon under a set; the menu shows the one of the
// item's weapon.
#pragma once

#include <string_view>

namespace engine {
class Engine;
class GameObject;
class Transform;
}  // namespace engine

struct WeaponPictures {
  static constexpr int kCount = 11;
  // The picture position of a weapon name, or -1 for a name without a picture.
  static int IndexOf(std::string_view weaponName);
  // The set: kCount hidden pictures in the order of IndexOf.
  static engine::GameObject& Build(engine::Engine& engine, engine::Transform& parent);
};

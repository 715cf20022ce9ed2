// AnimatorHash: the hash that addresses animator parameters and states by name.
// Stable across runs and machines (32-bit FNV-1a); 0 is never a name's hash and
// can stand for "no parameter".
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

constexpr int AnimatorHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  if (hash == 0) hash = 1;
  return static_cast<int>(hash);
}

}  // namespace engine

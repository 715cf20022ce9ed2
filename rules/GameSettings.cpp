// Colour conversion and the choice of the masking constant.
#include "rules/GameSettings.h"

#include <random>

#include "engine/math/Math.h"

std::string GameSettings::ColorToHex(const engine::Color& color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const float channel : {color.r, color.g, color.b}) {
    const int byte = engine::math::RoundToEvenInt(engine::math::Clamp01(channel) * 255.0f);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

int GameSettings::PickMaskingConstant() {
  // Large enough to hide small amounts, small enough that cnst + any count or
  // cnst - any (negative) amount the game stores stays inside 32 bits.
  std::random_device device;
  std::uniform_int_distribution<int> pick(100'000'000, 900'000'000);
  return pick(device);
}

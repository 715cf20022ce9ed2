// RGBA colour with float channels 0..1.
#pragma once

#include <string>

namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  // From 8-bit channels, for colours written as (63, 129, 186) / 255.
  static Color FromBytes(int r, int g, int b, int a = 255);
  static Color Lerp(const Color& from, const Color& to, float t);
  bool operator==(const Color&) const = default;
};

inline const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline const Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine

// A screen size in pixels.
#pragma once

namespace engine {

struct Resolution {
  int width = 0;
  int height = 0;
  bool operator==(const Resolution&) const = default;
};

}  // namespace engine

// The lobby menu's drawing size.
#include "lobby/MenuResolution.h"

engine::Resolution MenuResolution(int deviceWidth, int deviceHeight) {
  if (deviceWidth == deviceHeight) return {1000, 1000};
  const float w = static_cast<float>(deviceWidth);
  const float h = static_cast<float>(deviceHeight);
  if (deviceWidth > deviceHeight) return {1000, static_cast<int>(h / w * 1000.0f)};
  return {static_cast<int>(w / h * 1000.0f), 1000};
}

// Touch control layout.
#include "ui/TouchLayout.h"

#include <algorithm>

namespace {
// Zone of a plate pivoted on its bottom-right corner.
engine::Rect CornerZone(engine::Vector2 plate, float screenWidth, float size) {
  return {screenWidth - plate.x, plate.y, size, size};
}
}  // namespace

float TouchLayout::UnitFor(float dpi, float screenHeight) {
  const float physical = dpi / kDesignDpi;
  // The right-hand column must leave the upper part of the screen to the view.
  const float fitting = kMaxHeightShare * screenHeight / kColumnHeight;
  return std::max(kMinUnit, std::min(physical, fitting));
}

TouchLayout TouchLayout::For(float pixelWidth, float screenWidth, float unit, engine::SafeInsets insets) {
  TouchLayout layout;
  layout.unit = unit;
  const engine::Vector2 leftCorner{static_cast<float>(insets.left), static_cast<float>(insets.bottom)};
  layout.circle = engine::Vector2(100.0f) * unit + leftCorner;
  layout.knob = engine::Vector2(110.0f) * unit + leftCorner;
  layout.fire = {pixelWidth - 110.0f * unit - static_cast<float>(insets.right),
                 110.0f * unit + static_cast<float>(insets.bottom)};
  layout.reload = layout.fire + engine::Vector2(-125.0f, 0.0f) * unit;
  layout.aim = layout.fire + engine::Vector2(-200.0f, -70.0f) * unit;
  layout.autoFire = layout.fire + engine::Vector2(0.0f, 225.0f) * unit;
  layout.jump = layout.fire + engine::Vector2(0.0f, 125.0f) * unit;
  layout.switchWeapon = layout.fire + engine::Vector2(89.0f, 93.0f) * unit;

  const float knob = layout.knobSize();
  const float small = layout.smallSize();
  layout.joystickArea = {layout.knob.x, layout.knob.y, knob, knob};
  layout.fireZone = CornerZone(layout.fire, screenWidth, layout.fireSize());
  layout.reloadZone = CornerZone(layout.reload, screenWidth, small);
  layout.jumpZone = CornerZone(layout.jump, screenWidth, small);
  layout.autoFireZone = CornerZone(layout.autoFire, screenWidth, small);
  layout.switchWeaponZone = CornerZone(layout.switchWeapon, screenWidth, small);
  layout.aimZone = {screenWidth - layout.aim.x - small * 0.5f, layout.aim.y - small * 0.5f, small, small};
  return layout;
}

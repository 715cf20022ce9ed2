// Touch control layout.
#include "ui/TouchLayout.h"

namespace {
// Zone of a plate pivoted on its bottom-right corner.
engine::Rect CornerZone(engine::Vector2 plate, float screenWidth, float size) {
  return {screenWidth - plate.x, plate.y, size, size};
}
}  // namespace

TouchLayout TouchLayout::For(float pixelWidth, float screenWidth) {
  TouchLayout layout;
  layout.fire = {pixelWidth - 110.0f, 110.0f};
  layout.reload = layout.fire + engine::Vector2(-125.0f, 0.0f);
  layout.aim = layout.fire + engine::Vector2(-200.0f, -70.0f);
  layout.autoFire = layout.fire + engine::Vector2(0.0f, 225.0f);
  layout.jump = layout.fire + engine::Vector2(0.0f, 125.0f);
  layout.switchWeapon = layout.fire + engine::Vector2(89.0f, 93.0f);

  layout.joystickArea = {layout.knob.x, layout.knob.y, kKnobSize, kKnobSize};
  layout.fireZone = CornerZone(layout.fire, screenWidth, kFireSize);
  layout.reloadZone = CornerZone(layout.reload, screenWidth, kSmallSize);
  layout.jumpZone = CornerZone(layout.jump, screenWidth, kSmallSize);
  layout.autoFireZone = CornerZone(layout.autoFire, screenWidth, kSmallSize);
  layout.switchWeaponZone = CornerZone(layout.switchWeapon, screenWidth, kSmallSize);
  layout.aimZone = {screenWidth - layout.aim.x - 32.0f, layout.aim.y - 32.0f, kSmallSize, kSmallSize};
  return layout;
}

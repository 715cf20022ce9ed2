// Where the touch controls sit on a screen of a given width: the pivot position
// of every plate and icon in screen pixels (origin bottom-left) and the hit zones
// taken from the plates. The joystick sits bottom-left, the action buttons are
// placed around the fire button at the bottom-right.
#pragma once

#include "engine/math/Math.h"
#include "engine/math/Rect.h"

struct TouchLayout {
  // Plate pivots. The circle, knob and most plates pivot on their bottom-left
  // (joystick) or bottom-right corner; the aim plate on its centre.
  engine::Vector2 circle{100.0f, 100.0f};
  engine::Vector2 knob{110.0f, 110.0f};
  engine::Vector2 fire{0.0f};
  engine::Vector2 reload{0.0f};
  engine::Vector2 aim{0.0f};
  engine::Vector2 autoFire{0.0f};
  engine::Vector2 jump{0.0f};
  engine::Vector2 switchWeapon{0.0f};

  // Hit zones: the joystick's from the left, the buttons' x from the right edge.
  engine::Rect joystickArea;
  engine::Rect fireZone;
  engine::Rect reloadZone;
  engine::Rect aimZone;
  engine::Rect autoFireZone;
  engine::Rect jumpZone;
  engine::Rect switchWeaponZone;

  static constexpr float kCircleSize = 120.0f;
  static constexpr float kKnobSize = 100.0f;
  static constexpr float kFireSize = 100.0f;
  static constexpr float kFireIconSize = 64.0f;
  static constexpr float kSmallSize = 64.0f;
  static constexpr float kSmallIconSize = 45.0f;

  // The layout for a canvas `pixelWidth` pixels wide on a screen `screenWidth` wide
  // (the same number unless the canvas is scaled).
  static TouchLayout For(float pixelWidth, float screenWidth);
};

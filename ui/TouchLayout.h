// Where the touch controls sit on a screen of a given width: the pivot position
// of every plate and icon in screen pixels (origin bottom-left) and the hit zones
// taken from the plates. The joystick sits bottom-left, the action buttons are
// placed around the fire button at the bottom-right, both clear of the screen's
// safe-area insets. Sizes are design units of a 160 ppi screen times `unit`
// (pixels per design unit), so a button keeps its size under the thumb from a
// small phone to a tablet.
#pragma once

#include "engine/input/Screen.h"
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

  // The density the design sizes are for (the fire button is 100 units, 16 mm).
  static constexpr float kDesignDpi = 160.0f;
  // The right-hand column from the bottom edge to the top of the auto-fire plate.
  static constexpr float kColumnHeight = 400.0f;
  // The most of the screen's height that column may take, and the smallest unit.
  static constexpr float kMaxHeightShare = 0.75f;
  static constexpr float kMinUnit = 0.5f;

  float unit = 1.0f;
  float circleSize() const { return kCircleSize * unit; }
  float knobSize() const { return kKnobSize * unit; }
  float fireSize() const { return kFireSize * unit; }
  float fireIconSize() const { return kFireIconSize * unit; }
  float smallSize() const { return kSmallSize * unit; }
  float smallIconSize() const { return kSmallIconSize * unit; }

  // Pixels per design unit on a display of that density: its physical size,
  // shrunk where the column would not fit the screen's height.
  static float UnitFor(float dpi, float screenHeight);

  // The layout for a canvas `pixelWidth` pixels wide on a screen `screenWidth` wide
  // (the same number unless the canvas is scaled), `unit` pixels per design unit,
  // clear of the insets.
  static TouchLayout For(float pixelWidth, float screenWidth, float unit = 1.0f, engine::SafeInsets insets = {});
};

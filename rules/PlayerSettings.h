// The player's own settings and their ranges: look sensitivity for the mouse and
// for touch (a multiplier of the game's look speed), inverted look, field of view,
// graphics quality, the three volumes, the crosshair's colour and size. Pure
// values; the options screen stores them in the preferences and applies them.
#pragma once

#include <array>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

struct PlayerSettings {
  float mouseSensitivity = 1.0f;  // 0.2 .. 3, steps of 0.1
  float touchSensitivity = 1.0f;  // 0.2 .. 3, steps of 0.1
  bool invertLook = false;        // pulling down looks up
  int fieldOfView = 60;           // degrees, 50 .. 90, steps of 5
  // 0 low (no shadows, for weak phones), 1 medium, 2 high (engine::RenderQuality).
  int graphicsQuality = 0;
  float volumeMaster = 1.0f;   // 0 .. 1, steps of 0.1
  float volumeMusic = 1.0f;    // 0 .. 1, steps of 0.1
  float volumeEffects = 1.0f;  // 0 .. 1, steps of 0.1
  int crosshairColour = 0;     // index into kCrosshairColours
  int crosshairSize = 7;       // bar length in pixels, 4 .. 14

  struct NamedColour {
    std::string_view name;
    engine::Color color;
  };
  static const std::array<NamedColour, 5> kCrosshairColours;

  // The settings with every value pulled into its range (bad stored data).
  PlayerSettings Clamped() const;
  // One step of a ranged value: the value `steps` steps further, kept in range.
  static float StepSensitivity(float value, int steps);
  static float StepVolume(float value, int steps);
  static int StepFieldOfView(int degrees, int steps);
  static int StepCrosshairSize(int pixels, int steps);
  static int StepGraphicsQuality(int level, int steps);
  // A look delta as the player set it up: times the sensitivity, the vertical
  // part turned over when the look is inverted.
  static engine::Vector2 ScaledLook(engine::Vector2 delta, float sensitivity, bool invert);
  // The next colour index, wrapping around.
  static int StepCrosshairColour(int index, int steps);
};

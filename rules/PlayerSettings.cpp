// The player's settings: ranges and steps.
#include "rules/PlayerSettings.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kLeastSensitivity = 0.2f, kMostSensitivity = 3.0f;
constexpr int kNarrowestView = 50, kWidestView = 90;
constexpr int kSmallestCrosshair = 4, kLargestCrosshair = 14;

// Tenths are kept exact, so 0.1 steps never drift off the labels.
float Tenths(float value) { return std::round(value * 10.0f) / 10.0f; }
}  // namespace

const std::array<PlayerSettings::NamedColour, 5> PlayerSettings::kCrosshairColours = {{
    {"CYAN", engine::Color::FromBytes(29, 217, 242)},
    {"GREEN", engine::Color::FromBytes(80, 240, 90)},
    {"YELLOW", engine::Color::FromBytes(250, 225, 60)},
    {"MAGENTA", engine::Color::FromBytes(240, 80, 220)},
    {"WHITE", engine::Color::FromBytes(255, 255, 255)},
}};

PlayerSettings PlayerSettings::Clamped() const {
  PlayerSettings s = *this;
  s.mouseSensitivity = StepSensitivity(std::isfinite(mouseSensitivity) ? mouseSensitivity : 1.0f, 0);
  s.touchSensitivity = StepSensitivity(std::isfinite(touchSensitivity) ? touchSensitivity : 1.0f, 0);
  s.fieldOfView = StepFieldOfView(fieldOfView, 0);
  s.graphicsQuality = StepGraphicsQuality(graphicsQuality, 0);
  s.volumeMaster = StepVolume(std::isfinite(volumeMaster) ? volumeMaster : 1.0f, 0);
  s.volumeMusic = StepVolume(std::isfinite(volumeMusic) ? volumeMusic : 1.0f, 0);
  s.volumeEffects = StepVolume(std::isfinite(volumeEffects) ? volumeEffects : 1.0f, 0);
  s.crosshairColour = StepCrosshairColour(crosshairColour, 0);
  s.crosshairSize = StepCrosshairSize(crosshairSize, 0);
  return s;
}

int PlayerSettings::StepGraphicsQuality(int level, int steps) { return std::clamp(level + steps, 0, 2); }

float PlayerSettings::StepSensitivity(float value, int steps) {
  return std::clamp(Tenths(value + 0.1f * static_cast<float>(steps)), kLeastSensitivity, kMostSensitivity);
}

float PlayerSettings::StepVolume(float value, int steps) {
  return std::clamp(Tenths(value + 0.1f * static_cast<float>(steps)), 0.0f, 1.0f);
}

int PlayerSettings::StepFieldOfView(int degrees, int steps) {
  return std::clamp(degrees + 5 * steps, kNarrowestView, kWidestView);
}

int PlayerSettings::StepCrosshairSize(int pixels, int steps) {
  return std::clamp(pixels + steps, kSmallestCrosshair, kLargestCrosshair);
}

engine::Vector2 PlayerSettings::ScaledLook(engine::Vector2 delta, float sensitivity, bool invert) {
  const engine::Vector2 scaled = delta * sensitivity;
  return {scaled.x, invert ? -scaled.y : scaled.y};
}

int PlayerSettings::StepCrosshairColour(int index, int steps) {
  const int count = static_cast<int>(kCrosshairColours.size());
  return ((index + steps) % count + count) % count;
}

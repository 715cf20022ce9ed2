// Touch control rules.
#include "rules/TouchRules.h"

#include <algorithm>
#include <cmath>

float TouchRules::JoystickAxis(float offset) {
  if (std::fabs(offset) < kJoystickDeadZone) return 0.0f;
  return std::clamp(offset / kJoystickRange, -1.0f, 1.0f);
}

engine::Vector2 TouchRules::JoystickValue(engine::Vector2 knobOffset) {
  return {JoystickAxis(knobOffset.x), JoystickAxis(knobOffset.y)};
}

engine::Vector2 TouchRules::LookDelta(engine::Vector2 current, engine::Vector2 previous) {
  const engine::Vector2 travel = (current - previous) / kLookPixelsPerUnit;
  return {std::clamp(travel.x, -kLookLimit, kLookLimit), std::clamp(travel.y, -kLookLimit, kLookLimit)};
}

bool TouchRules::IsFlick(engine::Vector2 current, engine::Vector2 initial, float swipeSeconds) {
  const float dx = std::fabs(current.x - initial.x);
  const float dy = std::fabs(current.y - initial.y);
  return dx > kFlickPixels && swipeSeconds < kFlickSeconds && dx > dy;
}

float TouchRules::FlickTurnSpeed(float lastLookX) {
  return std::clamp(2.0f * std::clamp(lastLookX, -1.0f, 1.0f), -10.0f, 10.0f);
}

float TouchRules::MomentumStep(float& keepRotatingTime, float turnSpeed, float deltaSeconds, float referenceFps) {
  // The reference frame rate stays at 100, so the scale is 1; it is kept so the
  // decay reads as the tuned formula.
  const float scale = referenceFps / 100.0f;
  keepRotatingTime += (kMomentumFloor - keepRotatingTime) * engine::math::Clamp01(deltaSeconds / scale);
  return turnSpeed * keepRotatingTime / scale;
}

bool TouchRules::InButtonZone(const engine::Rect& zone, float screenWidth, engine::Vector2 point) {
  const float right = screenWidth - zone.x;
  return point.x >= right - zone.width && point.x < right && point.y > zone.y && point.y <= zone.y + zone.height;
}

bool TouchRules::InJoystickArea(const engine::Rect& area, engine::Vector2 point) { return area.Contains(point); }

bool TouchRules::InRefillZone(float screenWidth, engine::Vector2 point) {
  const float half = std::floor(screenWidth / 2.0f);
  return point.x > half - 100.0f && point.x < half + 100.0f && point.y > 140.0f;
}

bool TouchRules::InBuyZone(float screenWidth, float hintY, engine::Vector2 point) {
  const float half = std::floor(screenWidth / 2.0f);
  return point.x > half - 100.0f && point.x < half + 100.0f && point.y > hintY && point.y < hintY + 45.0f;
}

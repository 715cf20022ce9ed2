// The rules of the touch controls as pure functions of pixels and seconds, so
// they can be checked by tables without an engine: the joystick's dead zone and
// ring, the look drag, flick momentum and the button hit zones. Screen pixels
// with the origin at the bottom-left corner.
#pragma once

#include "engine/math/Math.h"
#include "engine/math/Rect.h"

class TouchRules {
 public:
  static constexpr float kJoystickDeadZone = 19.0f;  // knob travel that moves nothing
  static constexpr float kJoystickRange = 75.0f;     // knob travel for a full axis
  static constexpr float kLookPixelsPerUnit = 5.5f;  // finger travel per look unit
  static constexpr float kLookLimit = 5.5f;          // largest look input of a frame
  static constexpr float kFlickSeconds = 0.195f;     // a quicker sideways swipe is a flick
  static constexpr float kFlickPixels = 4.0f;        // shortest flick
  static constexpr float kFlickMomentum = 1.05f;     // turn momentum a flick leaves
  static constexpr float kMomentumFloor = -0.1f;     // momentum decays towards this

  // One joystick axis from the knob's offset from its rest corner.
  static float JoystickAxis(float offset);
  static engine::Vector2 JoystickValue(engine::Vector2 knobOffset);

  // This frame's look input from the finger's travel since the last frame.
  static engine::Vector2 LookDelta(engine::Vector2 current, engine::Vector2 previous);

  // Whether a drag that ended at `current` after `swipeSeconds` was a flick.
  static bool IsFlick(engine::Vector2 current, engine::Vector2 initial, float swipeSeconds);
  // Turn speed a flick keeps from the last look input of the drag.
  static float FlickTurnSpeed(float lastLookX);
  // One frame of momentum: lowers keepRotatingTime and returns the look x input.
  static float MomentumStep(float& keepRotatingTime, float turnSpeed, float deltaSeconds, float referenceFps);

  // An action button's zone (x measured from the right edge) holds the point:
  // x in [W - x - width, W - x), y in (y, y + height].
  static bool InButtonZone(const engine::Rect& zone, float screenWidth, engine::Vector2 point);
  // The joystick's grab zone (x from the left): lower edges inclusive, upper exclusive.
  static bool InJoystickArea(const engine::Rect& area, engine::Vector2 point);

  // The centre refill tap zone and the buy tap zone around the buy hint's line.
  static bool InRefillZone(float screenWidth, engine::Vector2 point);
  static bool InBuyZone(float screenWidth, float hintY, engine::Vector2 point);
};

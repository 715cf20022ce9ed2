// Events put into the window system's own queue, as the system itself would put
// them: the window's loop reads them on its next frame like any other. For the
// tools that drive the game without a person at the screen (tests, tours).
#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

enum class FingerAction { Down, Move, Up };

// A finger of the touch screen at a point of the window, in fractions of its
// size from the top-left corner (the system's own convention). False when the
// queue refused it (no video subsystem).
bool PostFinger(FingerAction action, int64_t finger, Vector2 windowFraction);

// The window lost the keyboard focus (a call or a system dialog came up).
bool PostFocusLost();

// The app's lifecycle as the system reports it: the mobile system's moves to and
// from the background, and a desktop window minimised and restored.
enum class AppEvent {
  WillEnterBackground,
  DidEnterBackground,
  WillEnterForeground,
  DidEnterForeground,
  Minimised,
  Restored
};
bool PostAppEvent(AppEvent event);

}  // namespace engine

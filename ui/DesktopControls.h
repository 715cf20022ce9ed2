// DesktopControls: the keyboard and mouse of a desktop player, feeding the same
// virtual input in GameSettings as the touch controls, so every rule downstream
// holds for both. WASD adds to the joystick value, the mouse looks while the
// cursor is locked (a pixel of travel turns like a pixel of look drag; the look's
// sensitivity applies downstream), the left button fires, the right button aims,
// R reloads, space jumps, 1/2/3 and the wheel pick the weapon slot, E refills
// while held, B opens the buy menu, Tab holds the scoreboard open (or closes one already
// open): the keys are the player's bindings (ui/KeyBindings.h), these by default. Escape frees
// the cursor and opens the options. A click into the game locks the cursor; any
// open menu (or the advertisement between rounds) frees it and freezes these
// keys, and the cursor the game held before goes back to the game when they close.
//
// Owned by RoomUI and stepped after its touch step; frame thread only.
#pragma once

#include "engine/math/Math.h"

namespace engine {
class Engine;
}
class RoomController;

class DesktopControls {
 public:
  static constexpr float kMousePixelsPerLookUnit = 5.5f;

  // Joystick value of the movement keys: each axis -1, 0 or 1.
  static engine::Vector2 KeysMove(bool forward, bool left, bool back, bool right);
  // The slot after a wheel turn (up: next, down: previous), wrapping within 1..3.
  static int WheelSlot(int slot, float wheelY);

  // The mouse button that went down this frame pressed a touch control: it
  // neither takes the cursor nor shoots.
  void TakeClick() { clickTaken_ = true; }

  // rc may be none (no match controller yet).
  void Step(engine::Engine& engine, RoomController* rc, bool noSwitchWeapon, bool autoFire);

 private:
  void StepMenus(engine::Engine& engine, RoomController& rc);
  void StepKeys(engine::Engine& engine, RoomController* rc, bool noSwitchWeapon);
  void StepMouse(engine::Engine& engine, bool autoFire, bool clickTaken);

  bool scoreboardHeld_ = false;  // opened by Tab, closes when Tab is released
  bool relockAfterHold_ = false;
  bool relockWhenMenusClose_ = false;  // the cursor was the game's when a menu opened
  bool clickTaken_ = false;            // by a touch control, this frame
};

// KeyBindings: which key does which of the desktop player's actions. Defaults are
// WASD, space, R, E, B, Tab and 1/2/3; Escape is never bound (it frees the cursor,
// opens the options and cancels a key capture). Stored in the preferences under
// "Key" + the action's name ("KeyForward" = "W"), each change saved at once.
//
// Current() is what the desktop controls follow; the settings' key rows change
// it. Frame thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/input/KeyCode.h"

enum class KeyAction { Forward, Left, Back, Right, Jump, Reload, Refill, BuyMenu, Scoreboard, Slot1, Slot2, Slot3 };

class KeyBindings {
 public:
  static constexpr size_t kActionCount = 12;
  struct ActionSpec {
    KeyAction action;
    const char* name;     // in the preferences' key and the row's object name
    const char* caption;  // on the row
    engine::KeyCode defaultKey;
  };
  static const std::array<ActionSpec, kActionCount> kActions;

  KeyBindings();  // the defaults

  engine::KeyCode key(KeyAction action) const { return keys_[static_cast<size_t>(action)]; }
  // Binds the key to the action; an action that had the key takes this action's
  // old one, so no key does two things. False (nothing changes) for Escape.
  bool Bind(KeyAction action, engine::KeyCode key);
  static bool Bindable(engine::KeyCode key) { return key != engine::KeyCode::Escape; }

  // The stored bindings: the default for an action never stored or stored with
  // an unknown or doubled key.
  static KeyBindings Load();
  void Save() const;

  // What the desktop controls follow (loaded by the settings window's start-up).
  static KeyBindings& Current();

  // A key capture of the settings owns the keyboard while it waits and in the
  // frame it ends: Escape and Tab then belong to it, not to the menus or the match.
  static void SetCapturing(bool capturing, int64_t frame);
  static bool KeyboardTaken(int64_t frame);

 private:
  std::array<engine::KeyCode, kActionCount> keys_;
};

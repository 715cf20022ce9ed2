// The keys the engine reports: the space bar and the desktop game keys (movement,
// reload, refill, weapon slots, scoreboard, buy menu), and the few editing keys an
// input field needs.
#pragma once

namespace engine {

enum class KeyCode {
  Space,
  Return,
  Backspace,
  Delete,
  Escape,
  LeftArrow,
  RightArrow,
  Home,
  End,
  W,
  A,
  S,
  D,
  R,
  E,
  B,
  Tab,
  Alpha1,  // the digit keys above the letters
  Alpha2,
  Alpha3,
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Alpha3) + 1;

}  // namespace engine

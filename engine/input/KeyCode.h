// The keys the engine reports: the space bar for the game, and the few editing
// keys an input field needs.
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
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::End) + 1;

}  // namespace engine

// The keys the engine reports: the editing keys an input field needs and the keys
// a desktop player may bind to the game's actions (every letter and digit, the
// arrows, the modifiers and the usual punctuation). New keys go at the end, so a
// key's number never changes. KeyName gives each its display and storage name.
#pragma once

#include <optional>
#include <string_view>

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
  C,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  T,
  U,
  V,
  X,
  Y,
  Z,
  Alpha0,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  UpArrow,
  DownArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  CapsLock,
  Comma,
  Period,
  Slash,
  Semicolon,
  Quote,
  LeftBracket,
  RightBracket,
  Minus,
  Equals,
  Backquote,
  Backslash,
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Backslash) + 1;

// "W", "SPACE", "LEFT SHIFT": what a binding row shows and the preferences store.
const char* KeyName(KeyCode key);
// The key of that name (as KeyName spells it), if any.
std::optional<KeyCode> KeyFromName(std::string_view name);

}  // namespace engine

// The keys' names, for the binding rows and the preferences.
#include <iterator>

#include "engine/input/KeyCode.h"

namespace engine {

namespace {
// In the order of KeyCode.
constexpr const char* kNames[] = {
    "SPACE",     "RETURN", "BACKSPACE", "DELETE",     "ESCAPE",      "LEFT",      "RIGHT",      "HOME",     "END",
    "W",         "A",      "S",         "D",          "R",           "E",         "B",          "TAB",      "1",
    "2",         "3",      "C",         "F",          "G",           "H",         "I",          "J",        "K",
    "L",         "M",      "N",         "O",          "P",           "Q",         "T",          "U",        "V",
    "X",         "Y",      "Z",         "0",          "4",           "5",         "6",          "7",        "8",
    "9",         "UP",     "DOWN",      "LEFT SHIFT", "RIGHT SHIFT", "LEFT CTRL", "RIGHT CTRL", "LEFT ALT", "RIGHT ALT",
    "CAPS LOCK", ",",      ".",         "/",          ";",           "'",         "[",          "]",        "-",
    "=",         "`",      "\\"};
static_assert(std::size(kNames) == kKeyCodeCount, "a name for every key");
}  // namespace

const char* KeyName(KeyCode key) {
  const int index = static_cast<int>(key);
  return index >= 0 && index < kKeyCodeCount ? kNames[index] : "?";
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
  for (int k = 0; k < kKeyCodeCount; ++k) {
    if (name == kNames[k]) return static_cast<KeyCode>(k);
  }
  return std::nullopt;
}

}  // namespace engine

// The key bindings, their defaults and their preferences.
#include "ui/KeyBindings.h"

#include <string>

#include "engine/prefs/Prefs.h"

using engine::KeyCode;

const std::array<KeyBindings::ActionSpec, KeyBindings::kActionCount> KeyBindings::kActions = {{
    {KeyAction::Forward, "Forward", "FORWARD", KeyCode::W},
    {KeyAction::Left, "Left", "LEFT", KeyCode::A},
    {KeyAction::Back, "Back", "BACK", KeyCode::S},
    {KeyAction::Right, "Right", "RIGHT", KeyCode::D},
    {KeyAction::Jump, "Jump", "JUMP", KeyCode::Space},
    {KeyAction::Reload, "Reload", "RELOAD", KeyCode::R},
    {KeyAction::Refill, "Refill", "REFILL AMMO", KeyCode::E},
    {KeyAction::BuyMenu, "BuyMenu", "BUY MENU", KeyCode::B},
    {KeyAction::Scoreboard, "Scoreboard", "SCOREBOARD", KeyCode::Tab},
    {KeyAction::Slot1, "Slot1", "WEAPON 1", KeyCode::Alpha1},
    {KeyAction::Slot2, "Slot2", "WEAPON 2", KeyCode::Alpha2},
    {KeyAction::Slot3, "Slot3", "WEAPON 3", KeyCode::Alpha3},
}};

namespace {
bool capturing = false;
int64_t captureEndFrame = -1;

std::string PrefsKey(const KeyBindings::ActionSpec& spec) { return std::string("Key") + spec.name; }
}  // namespace

KeyBindings::KeyBindings() {
  for (size_t i = 0; i < kActionCount; ++i) keys_[i] = kActions[i].defaultKey;
}

bool KeyBindings::Bind(KeyAction action, KeyCode key) {
  if (!Bindable(key)) return false;
  const size_t index = static_cast<size_t>(action);
  for (KeyCode& other : keys_) {
    if (other == key) other = keys_[index];
  }
  keys_[index] = key;
  return true;
}

KeyBindings KeyBindings::Load() {
  engine::Prefs& prefs = engine::Prefs::Global();
  KeyBindings stored;
  for (size_t i = 0; i < kActionCount; ++i) {
    const std::string key = PrefsKey(kActions[i]);
    if (!prefs.HasKey(key)) continue;
    const auto code = engine::KeyFromName(prefs.GetString(key));
    if (code && Bindable(*code)) stored.keys_[i] = *code;
  }
  // A file edited by hand (or from an older game) may give one key to two
  // actions: those fall back to their defaults, as a whole.
  for (size_t i = 0; i < kActionCount; ++i) {
    for (size_t j = i + 1; j < kActionCount; ++j) {
      if (stored.keys_[i] == stored.keys_[j]) return KeyBindings();
    }
  }
  return stored;
}

void KeyBindings::Save() const {
  engine::Prefs& prefs = engine::Prefs::Global();
  for (size_t i = 0; i < kActionCount; ++i) prefs.SetString(PrefsKey(kActions[i]), engine::KeyName(keys_[i]));
  prefs.Save();
}

KeyBindings& KeyBindings::Current() {
  static KeyBindings current;
  return current;
}

void KeyBindings::SetCapturing(bool on, int64_t frame) {
  if (capturing && !on) captureEndFrame = frame;
  capturing = on;
}

bool KeyBindings::KeyboardTaken(int64_t frame) { return capturing || captureEndFrame == frame; }

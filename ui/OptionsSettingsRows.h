// The settings window of the options: look sensitivity for the mouse and for
// touch, inverted look, field of view, graphics quality, the three volumes, the
// crosshair's colour and size, each a "<  value  >" row, and the nickname with
// its check; KEYS opens the desktop key rows (ui/KeyBindingRows.h). Every change
// is stored at once and put into effect. The same window
// serves the lobby and the match; BACK (or Escape, through Close) hides it.
//
// Lives on the window's root object; frame thread only.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "rules/PlayerSettings.h"

namespace engine {
class InputField;
class Text;
class Transform;
}  // namespace engine
class MenuWidgets;

class OptionsSettingsRows : public engine::Component {
 public:
  enum class Row {
    MouseLook,
    TouchLook,
    InvertLook,
    FieldOfView,
    Graphics,
    MasterVolume,
    MusicVolume,
    EffectsVolume,
    CrosshairColour,
    CrosshairSize,
  };
  static constexpr size_t kRowCount = 10;

  // Builds the window under the canvas, hidden, and returns its component.
  static OptionsSettingsRows& Build(MenuWidgets& widgets, engine::Transform& canvas);

  void Open();
  void Close();
  bool isOpen() const;

  // One press of a row's arrow (-1 or +1).
  void Step(Row row, int steps);
  // The nickname field's text, checked and stored; the refusal shows under it.
  void TakeNickname();
  const PlayerSettings& settings() const { return settings_; }
  // The value a row shows ("1.5", "ON", "LOW", "80 %").
  std::string ValueText(Row row) const;

 private:
  void Refresh();

  PlayerSettings settings_;
  std::array<engine::Handle<engine::Text>, kRowCount> values_;
  engine::Handle<engine::InputField> nickname_;
  engine::Handle<engine::Text> nicknameMessage_;
};

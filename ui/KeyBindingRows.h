// The key rows of the settings: a row per desktop action with the key bound to it.
// A press on a row's key waits for the next key ("PRESS A KEY"), binds it, stores
// it and puts it into effect at once; Escape (or BACK) cancels the wait. The
// window opens from the settings window's KEYS and covers it; BACK (or Escape
// when nothing is waited for) returns to it.
//
// Lives on the window's root object; frame thread only.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "ui/KeyBindings.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine
class MenuWidgets;

class KeyBindingRows : public engine::Component {
 public:
  // Builds the window under parent, hidden, and returns its component.
  static KeyBindingRows& Build(MenuWidgets& widgets, engine::Transform& parent);

  void Open();
  bool isOpen() const;
  // Cancels a wait for a key, else closes the window.
  void Back();
  void StartCapture(KeyAction action);
  bool capturing() const { return capture_.has_value(); }
  // What the action's row shows: the key, or "PRESS A KEY" while it waits.
  std::string KeyText(KeyAction action) const;

  void Update() override;
  void OnDisable() override;

 private:
  void EndCapture();
  void Refresh();

  std::optional<KeyAction> capture_;
  std::array<engine::Handle<engine::Text>, KeyBindings::kActionCount> values_;
  engine::Handle<engine::Text> hint_;
};

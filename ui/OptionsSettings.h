// The options panel of the lobby and of the match: opens it, closes it, and on
// closing returns to the lobby's main window or to the match scoreboard.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

class RoomController;
class OptionsSettingsRows;

class OptionsSettings : public engine::Component {
 public:
  engine::Handle<engine::Component> cm;  // the lobby controller, written by it; not read (see onClosed)
  engine::Handle<RoomController> rc;     // the match controller, in a match only; found at start
  // Called when the panel closes, handed in by the screen that owns it (the lobby
  // returns to its main window); the panel knows no screen above it.
  std::function<void()> onClosed;
  engine::Handle<engine::GameObject> options;    // the panel
  engine::Handle<OptionsSettingsRows> settings;  // its settings window, closed with it

  void OnButtonOptionsClick();
  void OnButtonOptionsClose();

  // Disables itself when it first starts; a disabled component keeps the panel
  // out, so clearing the match's showOptions closes it on the next frame.
  void Start() override;
  void OnDisable() override;
};

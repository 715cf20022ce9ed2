// The match screen's own widgets, as the match controller's template builds
// them: a canvas of one unit per screen pixel under the controller, the text
// widgets, hint panels and leave message the HUD fills, the procedural sprites of
// the controls, and the RoomUI component that drives them.
#pragma once

#include "engine/input/Screen.h"

namespace engine {
class Engine;
class GameObject;
class RectTransform;
}  // namespace engine
class RoomUI;

// Adds the HUD canvas and a RoomUI to the match controller's object.
RoomUI& AddRoomUI(engine::Engine& engine, engine::GameObject& controller);

// Stretches an element over its parent less the insets (the HUD's safe area).
void FitSafeArea(engine::RectTransform& area, engine::SafeInsets insets);

// The in-match options panel as the match controller's template builds it: a
// plate in the middle of the screen with the full-screen and sound toggles, the
// button of the settings window and a close button, moved in and out by the
// match's OptionsSettings.
#pragma once

namespace engine {
class Engine;
class GameObject;
class Transform;
}  // namespace engine
class OptionsSettings;

// Builds the panel under the canvas, hidden, and gives it to `options`.
engine::GameObject& BuildOptionsPanel(engine::Engine& engine, engine::Transform& canvas, OptionsSettings& options);

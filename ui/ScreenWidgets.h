// Small builders of the profile's full-screen interface screens (the house ad
// panel, the achievements and leaderboard screens): a top canvas, a backdrop,
// texts and a close button, all in a 1280 x 720 reference layout.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/ui/Text.h"

namespace screen_widgets {

// A root object with a canvas drawn over everything else and, as its first
// child, a backdrop of a colour covering the screen that catches every touch.
// Destroying the root closes the screen.
engine::GameObject* MakeScreen(engine::Engine& engine, const std::string& name, engine::Color backdrop);
// A text in the rectangle at position (top-left, reference units) of a size.
engine::Text* AddText(engine::GameObject& parent, const std::string& name, const std::string& text, int fontSize,
                      engine::Vector2 position, engine::Vector2 size,
                      engine::TextAnchor alignment = engine::TextAnchor::UpperLeft);
// The round close button at the top right; onClose runs when it is pressed.
engine::GameObject* AddCloseButton(engine::GameObject& parent, std::function<void()> onClose);
// "#rrggbb" as a colour; the fallback for anything else.
engine::Color ParseColour(const std::string& text, engine::Color fallback);

}  // namespace screen_widgets

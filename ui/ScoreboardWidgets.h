// The scoreboard's windows as the match controller's template builds them: the
// team and free-for-all layouts with their row lists and buttons, the character
// and title window, the advertisement offer and its confirmation, all under the
// match canvas and wired into the Scoreboard.
#pragma once

#include "ui/ScoreRowTexts.h"

namespace engine {
class Engine;
class GameObject;
class Transform;
}  // namespace engine
class Scoreboard;

// The height of the round's result banner, from the bottom of the 1280 x 720
// canvas (0..1): the strip between the lists and the buttons that the layouts
// keep free for it.
inline constexpr float kResultStripAnchorY = 0.275f;

// Builds the windows under the canvas, hidden, and gives them to `board`.
void BuildScoreboard(engine::Engine& engine, engine::Transform& canvas, Scoreboard& board);

// One row (children by index: 0 dead mark, 1 name, 2 kills, 3 deaths, 4 ping),
// anchored to the top of its list.
engine::GameObject& BuildScoreRow(engine::Engine& engine, engine::Transform& list, const ScoreRowTexts& texts);

// TargetChoice: which soldier a bot fights: the nearest enemy that is alive,
// within the bot's sight range and field of view, and in line of sight. In "TDM"
// soldiers of the bot's own team are never enemies; in "FFA" everybody else is.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "rules/BotDifficulty.h"

struct TargetCandidate {
  int id = 0;  // the soldier's actor number
  int team = 0;
  engine::Vector3 aimPoint{0.0f};  // where the bot would aim (the chest)
  bool alive = true;
};

// True when the soldier is an enemy of a bot of ourTeam in the mode.
bool IsEnemy(std::string_view gameMode, int ourTeam, int theirTeam);

// True when the trigger must stay released although the aim is on the target:
// in "TDM" when the first soldier along the view (teamInLine, 0 for none or a
// wall) is a team mate of ourTeam.
bool HoldFire(std::string_view gameMode, int ourTeam, int teamInLine);

// The index of the chosen candidate, or -1. visible(i) casts the ray to candidate
// i and is only asked about candidates that pass every other test.
int ChooseTarget(const engine::Vector3& eye, const engine::Vector3& forward, std::string_view gameMode, int ourTeam,
                 const std::vector<TargetCandidate>& candidates, const BotSkill& skill,
                 const std::function<bool(size_t)>& visible);

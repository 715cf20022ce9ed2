// The kill feed's rules apart from the controller: the texts of its lines, the
// colour of a colour reference, adding a line within the limit and ageing the
// lines by physics steps.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "rules/ActionReport.h"

namespace KillFeed {

inline constexpr float kLineSeconds = 15.0f;

// 1 team 1's colour, 2 team 2's, anything else the HUD colour.
const engine::Color& ColorOfReference(int colorRef);
// A new line with its colours and a full lifetime.
ActionReport MakeLine(const std::string& leftText, const std::string& middleText, const std::string& rightText,
                      int leftColorRef, int rightColorRef);
// Appends a line and drops the oldest beyond the limit.
void Append(std::vector<ActionReport>& feed, ActionReport line, int limit);
// One physics step: lines with time left lose the step, the others go. True
// when a line went.
bool Age(std::vector<ActionReport>& feed, float stepSeconds);

// The team name of a team choice: team 1's, team 2's, or "Spectators".
std::string TeamName(int team);
std::string JoinedTeamText(const std::string& name);  // name + " joined"
std::string JoinedRoomText(const std::string& name);  // name + " joined room"
std::string LeftRoomText(const std::string& name);    // name + " left room"
// The middle text of a kill: "[" + weapon + "]", with " -> Headshot" for a head hit.
std::string WeaponText(const std::string& weaponName, bool headshot);

}  // namespace KillFeed

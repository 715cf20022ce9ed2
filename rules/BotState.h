// BotState: what a bot is doing. Roam: wander the map; Hunt: go where an enemy
// was last seen; Fight: aim, strafe and shoot at an enemy in sight; Reload: back
// off while the weapon reloads; Refill: walk to an ammunition spot and hold the
// refill button; Retreat: hurt, move away from the enemy.
#pragma once

#include <string_view>

enum class BotState { Roam, Hunt, Fight, Reload, Refill, Retreat };

std::string_view ToString(BotState state);

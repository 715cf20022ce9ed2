// BotBrain: the bot's state machine as a pure rule: the next state from the
// current one and the senses of the frame. The first rule that holds decides:
//   empty clip with rounds in reserve, or a reload running  -> Reload
//   hurt (below the skill's retreat health) with an enemy in sight -> Retreat
//   enemy in sight                                           -> Fight
//   no rounds left, or the reserve below one clip, where one can refill
//                                                             -> Refill (until the reserve is full
//                                                                again or the bot stands at the spot
//                                                                with nothing more to gain)
//   an enemy seen lately                                     -> Hunt
//   otherwise                                                -> Roam
#pragma once

#include "rules/BotDifficulty.h"
#include "rules/BotSenses.h"
#include "rules/BotState.h"

BotState NextBotState(BotState current, const BotSenses& senses, const BotSkill& skill);

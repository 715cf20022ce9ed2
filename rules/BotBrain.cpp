// BotBrain: the transition rule and the names of the states.
#include "rules/BotBrain.h"

std::string_view ToString(BotState state) {
  switch (state) {
    case BotState::Roam: return "roam";
    case BotState::Hunt: return "hunt";
    case BotState::Fight: return "fight";
    case BotState::Reload: return "reload";
    case BotState::Refill: return "refill";
    case BotState::Retreat: return "retreat";
  }
  return "roam";
}

BotState NextBotState(BotState current, const BotSenses& senses, const BotSkill& skill) {
  if (!senses.alive) return BotState::Roam;
  if (senses.reloading || (senses.clip <= 0 && senses.reserve > 0)) return BotState::Reload;
  if (senses.enemyInSight && senses.health < skill.retreatHealth) return BotState::Retreat;
  if (senses.enemyInSight && senses.clip > 0) return BotState::Fight;
  const bool low = senses.reserve < senses.clipSize || (senses.clip <= 0 && senses.reserve <= 0);
  // Once on the way, the bot fills up rather than turning back after the first clip.
  const bool stillFilling = current == BotState::Refill && !senses.atAmmoSpot && senses.reserve < 2 * senses.clipSize;
  if (senses.canRefill && (low || stillFilling)) return BotState::Refill;
  if (senses.enemyRemembered) return BotState::Hunt;
  return BotState::Roam;
}

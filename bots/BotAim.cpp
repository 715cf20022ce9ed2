// BotAim: exponential settling of the first miss.
#include "bots/BotAim.h"

#include <cmath>

engine::Vector2 AimError(float secondsOnTarget, const BotSkill& skill, const engine::Vector2& missDirection,
                         const engine::Vector2& tremble) {
  const float settle = skill.aimSettleSeconds > 0.0f ? skill.aimSettleSeconds : 0.01f;
  const float miss = skill.aimErrorDegrees * std::exp(-std::fmax(secondsOnTarget, 0.0f) / settle);
  return missDirection * miss + tremble * skill.aimJitterDegrees;
}

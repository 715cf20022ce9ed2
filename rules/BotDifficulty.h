// BotDifficulty: the three levels of bot and what they differ in: reaction time,
// accuracy and awareness (how far and how wide they see).
#pragma once

#include <optional>
#include <string_view>

enum class BotDifficulty { Easy, Normal, Hard };

std::string_view ToString(BotDifficulty difficulty);
// "easy", "normal" or "hard"; none for anything else.
std::optional<BotDifficulty> ParseBotDifficulty(std::string_view text);

struct BotSkill {
  float reactionSeconds = 0.35f;  // from first sight of an enemy to the first move against him
  float aimErrorDegrees = 4.0f;   // aim error when a fight starts
  float aimSettleSeconds = 0.8f;  // the error shrinks by e in this time while the target stays in sight
  float aimJitterDegrees = 0.6f;  // the error that never goes away (a trembling hand)
  float turnDegreesPerSecond = 300.0f;
  float sightRange = 90.0f;  // units
  float fieldOfViewDegrees = 120.0f;
  float memorySeconds = 6.0f;  // how long an enemy out of sight is hunted
  int retreatHealth = 30;      // below this health a bot in a fight backs off
};

BotSkill SkillOf(BotDifficulty difficulty);

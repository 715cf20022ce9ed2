// BotDifficulty: names and the skill table.
#include "rules/BotDifficulty.h"

std::string_view ToString(BotDifficulty difficulty) {
  switch (difficulty) {
    case BotDifficulty::Easy: return "easy";
    case BotDifficulty::Normal: return "normal";
    case BotDifficulty::Hard: return "hard";
  }
  return "normal";
}

std::optional<BotDifficulty> ParseBotDifficulty(std::string_view text) {
  for (BotDifficulty level : {BotDifficulty::Easy, BotDifficulty::Normal, BotDifficulty::Hard}) {
    if (text == ToString(level)) return level;
  }
  return std::nullopt;
}

BotSkill SkillOf(BotDifficulty difficulty) {
  BotSkill skill;
  switch (difficulty) {
    case BotDifficulty::Easy: skill = {0.7f, 8.0f, 1.4f, 1.5f, 160.0f, 55.0f, 90.0f, 3.0f, 20}; break;
    case BotDifficulty::Normal: break;
    case BotDifficulty::Hard: skill = {0.18f, 2.0f, 0.45f, 0.25f, 540.0f, 140.0f, 170.0f, 10.0f, 40}; break;
  }
  return skill;
}

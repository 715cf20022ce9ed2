// HUD texts.
#include "ui/HudTexts.h"

#include <algorithm>
#include <cctype>

#include "rules/ActionReport.h"
#include "rules/GameSettings.h"
#include "weapons/WeaponSet.h"

namespace {
std::string Coloured(const engine::Color& color, const std::string& word) {
  return "<color=#" + GameSettings::ColorToHex(color) + ">" + word + "</color>";
}
}  // namespace

std::string HudTexts::RespawnCountdown(int seconds) {
  if (seconds < 0) return "";
  std::string text = "You will respawn in: " + std::to_string(seconds) + " seconds";
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

std::string HudTexts::KillFeedRich(const ActionReport& entry) {
  std::string text;
  if (!entry.leftText.empty()) text += Coloured(entry.leftTextColor, entry.leftText) + " ";
  text += Coloured(GameSettings::HUDColor, entry.middleText) + " ";
  if (!entry.rightText.empty()) text += Coloured(entry.rightTextColor, entry.rightText);
  return text;
}

std::string HudTexts::KillFeedPlain(const ActionReport& entry) {
  std::string text;
  if (!entry.leftText.empty()) text += entry.leftText + " ";
  text += entry.middleText + " ";
  if (!entry.rightText.empty()) text += entry.rightText;
  return text;
}

std::string HudTexts::Ammunition(const WeaponSet* record) {
  if (record == nullptr) return "";
  // A blade has no rounds to count: its clip of one is the table's placeholder.
  if (record->fireType == FireType::Knife) return "MELEE";
  return std::to_string(record->bulletsPerClip) + " / " + std::to_string(record->reserveBullets);
}

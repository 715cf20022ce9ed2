// Titles and unlocks bought while signed out. The leader points they cost are
// saved offline, so the purchases are too, under keys of their own: otherwise a
// restart would keep the spent points and lose what they bought. The cloud
// profile string is unchanged.
#include <charconv>

#include "engine/prefs/Prefs.h"
#include "profile/GameController.h"

namespace {
constexpr const char* kTitlesKey = "titlesOwned";  // "3,0,16": purchase order
constexpr const char* kCharKey = "isCharUnlocked";
constexpr const char* kWeaponKey = "isWeaponUnlocked";

std::vector<int> ParseTitleList(const std::string& text) {
  std::vector<int> titles;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    int title = -1;
    const auto [stop, error] = std::from_chars(text.data() + start, text.data() + end, title);
    // A damaged entry is skipped rather than dropping the titles around it.
    if (error == std::errc() && stop == text.data() + end && !GameController::TitleName(title).empty())
      titles.push_back(title);
    start = end + 1;
  }
  return titles;
}
}  // namespace

void GameController::LoadOfflinePurchases(const engine::Prefs& prefs) {
  titlesOwned = ParseTitleList(prefs.GetString(kTitlesKey, ""));
  isCharUnlocked = prefs.GetInt(kCharKey, 0) != 0;
  isWeaponUnlocked = prefs.GetInt(kWeaponKey, 0) != 0;
}

void GameController::SaveOfflinePurchases(engine::Prefs& prefs) const {
  std::string titles;
  for (size_t i = 0; i < titlesOwned.size(); ++i) titles += (i > 0 ? "," : "") + std::to_string(titlesOwned[i]);
  prefs.SetString(kTitlesKey, titles);
  prefs.SetInt(kCharKey, isCharUnlocked ? 1 : 0);
  prefs.SetInt(kWeaponKey, isWeaponUnlocked ? 1 : 0);
}

// The achievements screen.
#include "ui/AchievementsScreen.h"

#include <algorithm>
#include <string_view>

#include "profile/AchievementTable.h"
#include "ui/ScreenWidgets.h"

void AchievementsScreen::Close() { engine().Destroy(&gameObject()); }

namespace {
std::string StateOf(const std::vector<AchievementRow>& rows, const char* id) {
  const auto it = std::find_if(rows.begin(), rows.end(), [&](const AchievementRow& row) { return row.id == id; });
  return it == rows.end() ? "hidden" : it->state;
}

// An achievement that another one reveals starts hidden; the rest are in view
// from the start.
bool StartsHidden(const AchievementEntry& entry) {
  for (int i = 0; i < AchievementCount(); ++i) {
    const char* reveal = AchievementAt(i).reveal;
    if (reveal != nullptr && std::string_view(reveal) == entry.unlock) return true;
  }
  return false;
}

std::string LineOf(const AchievementEntry& entry, const std::string& state) {
  if (state == "unlocked") return std::string("[x] ") + entry.title;
  if (state == "hidden" && StartsHidden(entry)) return "[ ] ???";
  return std::string("[ ] ") + entry.title;
}
}  // namespace

AchievementsScreen* AchievementsScreen::Open(engine::Engine& engine, const std::vector<AchievementRow>& rows) {
  engine::GameObject* root = screen_widgets::MakeScreen(engine, "AchievementsScreen", {0.05f, 0.07f, 0.1f, 0.96f});
  auto* screen = root->AddComponent<AchievementsScreen>();
  int unlocked = 0;
  for (int i = 0; i < AchievementCount(); ++i) {
    const AchievementEntry& entry = AchievementAt(i);
    const std::string state = StateOf(rows, entry.unlock);
    unlocked += state == "unlocked" ? 1 : 0;
    screen->lines.push_back(LineOf(entry, state));
  }
  screen_widgets::AddText(*root, "Title",
                          "ACHIEVEMENTS  " + std::to_string(unlocked) + " / " + std::to_string(AchievementCount()), 40,
                          {60, 40}, {900, 60});
  // Two columns of twelve lines fit the reference screen.
  for (size_t i = 0; i < screen->lines.size(); ++i) {
    const float column = i < 12 ? 80.0f : 680.0f;
    const float row = 130.0f + 46.0f * static_cast<float>(i % 12);
    screen_widgets::AddText(*root, "Line", screen->lines[i], 24, {column, row}, {560, 40});
  }
  screen_widgets::AddCloseButton(*root, [screen] { screen->Close(); });
  return screen;
}

// The leaderboard screen.
#include "ui/LeaderboardScreen.h"

#include "ui/ScreenWidgets.h"

void LeaderboardScreen::Close() { engine().Destroy(&gameObject()); }

std::string LeaderboardScreen::LineOf(const LeaderboardLine& line) {
  return std::to_string(line.rank) + ". " + line.playerName + "  " + std::to_string(line.score);
}

LeaderboardScreen* LeaderboardScreen::Open(engine::Engine& engine, const LeaderboardPage& page) {
  engine::GameObject* root = screen_widgets::MakeScreen(engine, "LeaderboardScreen", {0.05f, 0.07f, 0.1f, 0.96f});
  auto* screen = root->AddComponent<LeaderboardScreen>();
  screen_widgets::AddText(*root, "Title", "LEADER POINTS", 40, {60, 40}, {900, 60});
  for (const LeaderboardLine& line : page.top) screen->lines.push_back(LineOf(line));
  if (page.top.empty()) screen->lines.push_back("No scores yet");
  screen->lines.push_back(page.own ? "You: " + LineOf(*page.own) : "You: no score yet");
  for (size_t i = 0; i < screen->lines.size(); ++i) {
    const bool own = i + 1 == screen->lines.size();
    const float row = 130.0f + 48.0f * static_cast<float>(i) + (own ? 24.0f : 0.0f);
    screen_widgets::AddText(*root, own ? "Own" : "Line", screen->lines[i], 28, {120, row}, {1000, 44});
  }
  screen_widgets::AddCloseButton(*root, [screen] { screen->Close(); });
  return screen;
}

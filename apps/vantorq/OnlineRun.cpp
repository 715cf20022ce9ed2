// Starting and finishing the online services of a run.
#include "OnlineRun.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "lobby/ServerTime.h"
#include "profile/GameController.h"
#include "profile/GameServiceIds.h"
#include "profile/OnlineServices.h"
#include "ui/LeaderboardScreen.h"
#include "ui/ProfileScreens.h"

namespace {
// Delivers completions (which may send further requests) until none is left.
void Drain(OnlineServices& online, double timeoutSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (online.worker().outstanding() > 0 && std::chrono::steady_clock::now() < end) {
    online.worker().DeliverCompletions();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
}  // namespace

void StartOnline(engine::Engine& engine, const ClientOptions& options) {
  if (options.services.empty()) return;
  OnlineServicesSettings settings;
  services::HttpsEndpoint::Parse(options.services, settings.endpoint);  // checked by the option parser
  settings.endpoint.caCertificateFile = options.servicesCa;
  settings.playerName = options.name;
  OnlineServices& online = engine.AddSubsystem<OnlineServices>(engine, settings);
  ProfileScreens::Wire(engine, online, !options.window);
  // Without a server the game starts in the lobby, whose start-up does these.
  if (options.server.empty()) return;
  ServerTime::GetServerTime(online.worker());
  GameController& profile = GameController::Instance();
  profile.AuthenticateUser();
  profile.SetupAds();
}

void FinishOnline(engine::Engine& engine) {
  OnlineServices* online = OnlineServices::Of(engine);
  if (online == nullptr) return;
  Drain(*online, 10.0);  // the last save among them
  GameController& profile = GameController::Instance();
  if (!profile.IsSignedIn()) {
    std::printf("vantorq: not signed in to the services\n");
    return;
  }
  const std::string board = GameServiceIds::leaderboard_leader_points;
  // Every signed-in player is on the board, with 0 when the run earned nothing.
  profile.gamesService->ReportScore(profile.leaderPoints, board, nullptr);
  std::vector<AchievementRow> achievements;
  online->games().FetchAchievements(
      [&](services::ServiceStatus, std::vector<AchievementRow> rows) { achievements = std::move(rows); });
  LeaderboardPage page;
  online->games().FetchLeaderboard(board, 5, [&](services::ServiceStatus, LeaderboardPage fetched) { page = fetched; });
  Drain(*online, 10.0);
  int unlocked = 0;
  for (const AchievementRow& row : achievements) unlocked += row.state == "unlocked" ? 1 : 0;
  std::printf("vantorq: signed in as %s with %d leader points and %d achievements unlocked\n",
              profile.PlayerName().c_str(), profile.leaderPoints, unlocked);
  for (const LeaderboardLine& line : page.top) {
    std::printf("vantorq: leaderboard %s\n", LeaderboardScreen::LineOf(line).c_str());
  }
}

// The lobby with the game's online services on a real vantorq-services process:
// it asks the time, signs in, reports shop achievements and opens the games
// service's screens from its buttons.
#include <chrono>
#include <thread>

#include "LobbyFixture.h"
#include "lobby/LeaderShopTab.h"
#include "profile/GameController.h"
#include "profile/GameServiceIds.h"
#include "profile/OnlineServices.h"
#include "tests/support/ServicesProcess.h"
#include "ui/AchievementsScreen.h"
#include "ui/LeaderboardScreen.h"
#include "ui/ProfileScreens.h"

class LobbyOnline : public LobbyFixture {
 protected:
  void SetUp() override {
    LobbyFixture::SetUp();
    ASSERT_TRUE(process.Start()) << process.Log();
    addSubsystems = [this](engine::Engine& e) {
      OnlineServicesSettings settings;
      settings.endpoint.host = "127.0.0.1";
      settings.endpoint.port = process.port();
      settings.endpoint.caCertificateFile = process.certificateFile().string();
      settings.playerName = "Lobby Tester";
      ProfileScreens::Wire(e, e.AddSubsystem<OnlineServices>(e, settings), false);
    };
  }
  // Frames until the condition holds, with real time passing for the service's answers.
  bool FramesUntil(const std::function<bool()>& done, double timeoutSeconds = 15.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  testing_support::ServicesProcess process;
};

TEST_F(LobbyOnline, TheLobbySignsInAsksTheTimeAndReachesTheGamesServiceFromItsButtons) {
  StartGame();
  GameController& profile = GameController::Instance();
  ASSERT_TRUE(FramesUntil([&] { return profile.IsSignedIn() && profile.loaded(); }));
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("dateNow succes"); }));
  EXPECT_NE(profile.dateNow, DateTime::MinValue());

  // A shop entry's achievement goes to the service with the purchase.
  profile.leaderPoints = 300;
  Press("LeaderShopButton");
  Press("Page1/Entry1/BuyButton");  // "CONTROVERSIAL", 250 points
  EXPECT_EQ(profile.leaderPoints, 50);
  EXPECT_EQ(profile.unlockedAchievements.count(GameServiceIds::achievement_controversial), 1u);
  Press("ShopClose");

  Press("AchievementsButton");
  ASSERT_TRUE(FramesUntil([&] { return game->FindObjectOfType<AchievementsScreen>() != nullptr; }));
  const auto& lines = game->FindObjectOfType<AchievementsScreen>()->lines;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[x] Controversial"), lines.end());
  game->FindObjectOfType<AchievementsScreen>()->Close();

  Press("HighScoresButton");
  ASSERT_TRUE(FramesUntil([&] { return game->FindObjectOfType<LeaderboardScreen>() != nullptr; }));
  EXPECT_TRUE(log.Contains("Score Posted True"));
}

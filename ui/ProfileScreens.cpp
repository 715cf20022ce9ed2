// The online services' show hooks set to open the profile's screens.
#include "ui/ProfileScreens.h"

#include "profile/OnlineServices.h"
#include "ui/AchievementsScreen.h"
#include "ui/HouseAdPanel.h"
#include "ui/LeaderboardScreen.h"

namespace ProfileScreens {

void Wire(engine::Engine& engine, OnlineServices& online, bool closeAdsWhenDone) {
  engine::Engine* screensEngine = &engine;
  online.games().showAchievements = [screensEngine](const std::vector<AchievementRow>& rows) {
    AchievementsScreen::Open(*screensEngine, rows);
  };
  online.games().showLeaderboard = [screensEngine](const LeaderboardPage& page) {
    LeaderboardScreen::Open(*screensEngine, page);
  };
  online.ads().present = [screensEngine, closeAdsWhenDone](const std::shared_ptr<HouseAd>& ad) {
    HouseAdPanel::Open(*screensEngine, ad, closeAdsWhenDone);
  };
}

}  // namespace ProfileScreens

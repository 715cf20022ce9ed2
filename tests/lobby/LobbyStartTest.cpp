// The lobby's start-up: nickname, restored choices, screen size, options,
// data reset and the weapon-restriction toggles.
#include "LobbyFixture.h"
#include "engine/anim/PanelAnimator.h"
#include "lobby/LobbyChoices.h"
#include "profile/GameController.h"
#include "rules/LobbyRules.h"
#include "rules/ProfanityFilter.h"

using LobbyStart = LobbyFixture;

TEST_F(LobbyStart, AFirstRunMakesAGuestNameAndTakesTheFirstMapAndMode) {
  ConnectMenu& menu = StartGame();
  EXPECT_EQ(menu.state().playerName.rfind("Guest ", 0), 0u);
  ASSERT_EQ(menu.state().playerName.size(), 11u);
  const int number = std::stoi(menu.state().playerName.substr(6));
  EXPECT_GE(number, 11111);
  EXPECT_LE(number, 99998);
  EXPECT_EQ(engine::Prefs::Global().GetString("PlayerName"), menu.state().playerName);
  engine::Prefs::Global().Reload();  // stored on disk at once
  EXPECT_EQ(engine::Prefs::Global().GetString("PlayerName"), menu.state().playerName);
  EXPECT_EQ(menu.state().selectedMap, 0);
  EXPECT_EQ(menu.state().selectedGameMode, 0);
  EXPECT_EQ(menu.state().playerLimits, LobbyChoices::kPlayerLimitsCity);
  EXPECT_EQ(menu.state().selectedPlayerLimit, 4);
  EXPECT_EQ(menu.currentWindow, CurrentWindow::Main);
  EXPECT_TRUE(ShowsTheProfilesLeaderPoints(menu));
  EXPECT_EQ(client->backgroundTimeout(), 45.0);
  EXPECT_NE(menu.state().roomName.find(' '), std::string::npos);
}

TEST_F(LobbyStart, AStoredNameWithHiddenCharactersOrBadWordsBecomesAGuestName) {
  for (const char* stored : {"Ada\u202eadA", "A\u200bda", "Ada\u0085", "fu ck you"}) {
    engine::Prefs::Global().SetString("PlayerName", stored);
    ConnectMenu& menu = StartGame();
    EXPECT_EQ(menu.state().playerName.rfind("Guest ", 0), 0u) << stored;
    EXPECT_EQ(engine::Prefs::Global().GetString("PlayerName"), menu.state().playerName);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Player name refused"));
  }
}

TEST_F(LobbyStart, AStoredNameAndChoicesAreRestoredAndOutOfRangeOnesFallBack) {
  const struct {
    int storedMap;
    int storedMode;
    int map;
    int mode;
    size_t largestLimit;
  } cases[] = {{7, -1, 0, 0, 4}, {2, 1, 2, 1, 3}, {1, 2, 1, 0, 4}, {-3, 0, 0, 0, 4}};
  for (const auto& c : cases) {
    engine::Prefs::Global().SetString("PlayerName", "Ada");
    engine::Prefs::Global().SetInt("SelectedMap", c.storedMap);
    engine::Prefs::Global().SetInt("SelectedGameMode", c.storedMode);
    engine::Prefs::Global().SetInt("SelectedPlayerLimit", 0);  // never consulted
    ConnectMenu& menu = StartGame();
    EXPECT_EQ(menu.state().playerName, "Ada");
    EXPECT_EQ(menu.state().selectedMap, c.map) << c.storedMap;
    EXPECT_EQ(menu.state().selectedGameMode, c.mode) << c.storedMode;
    EXPECT_EQ(static_cast<size_t>(menu.state().selectedPlayerLimit), c.largestLimit) << c.storedMap;
  }
  engine::Prefs::Global().SetString("PlayerName", "");
  EXPECT_EQ(StartGame().state().playerName.rfind("Guest ", 0), 0u);  // an empty name is replaced
}

TEST_F(LobbyStart, TheMenuSizesItsScreenFromTheDevice) {
  const struct {
    int width, height, menuWidth, menuHeight;
  } screens[] = {{1080, 2340, 461, 1000}, {1920, 1080, 1000, 562}, {1200, 1200, 1000, 1000}};
  for (const auto& s : screens) {
    StartGame(s.width, s.height);
    const engine::Screen& screen = engine::Screen::Of(*game);
    EXPECT_EQ(screen.width(), s.menuWidth) << s.width << "x" << s.height;
    EXPECT_EQ(screen.height(), s.menuHeight) << s.width << "x" << s.height;
    EXPECT_EQ(screen.targetFrameRate(), 60);
    Press("PlayButton");  // the interface lays out and takes presses on either shape
    EXPECT_TRUE(Shown("RegionScreen"));
  }
}

TEST_F(LobbyStart, TheOptionsPanelSlidesInAndOutAndDeleteAllDataAsksFirst) {
  ConnectMenu& menu = StartGame();
  RunFor(0.5);
  engine::GameObject& panel = *menu.options;
  EXPECT_FALSE(panel.GetComponent<engine::PanelAnimator>()->isIn());
  Press("OptionsButton");
  EXPECT_EQ(menu.currentWindow, CurrentWindow::Options);
  RunFor(0.6);
  EXPECT_TRUE(panel.GetComponent<engine::PanelAnimator>()->isIn());

  engine::Prefs::Global().SetInt("FirstBlood_V2", 2);
  engine::Prefs::Global().SetInt("leaderPoints", 900);
  Press("DeleteAllData");
  EXPECT_TRUE(Shown("DeleteConfirm"));
  EXPECT_TRUE(engine::Prefs::Global().HasKey("PlayerName"));
  Press("DeleteYes");
  EXPECT_FALSE(engine::Prefs::Global().HasKey("PlayerName"));
  EXPECT_FALSE(engine::Prefs::Global().HasKey("FirstBlood_V2"));
  engine::Prefs::Global().Reload();
  EXPECT_FALSE(engine::Prefs::Global().HasKey("leaderPoints"));
  EXPECT_FALSE(menu.state().playerName.empty());  // memory is not touched

  Press("OptionsClose");
  EXPECT_EQ(menu.currentWindow, CurrentWindow::Main);
  RunFor(0.6);
  EXPECT_FALSE(panel.GetComponent<engine::PanelAnimator>()->isIn());
}

TEST_F(LobbyStart, AtMostOneWeaponRestrictionIsOnAndArmsRaceHidesTheKillLimit) {
  ConnectMenu& menu = StartGame();
  OpenRoomBrowser(menu, 4);
  Press("CreateRoomButton");
  Press("ModeSelector/Next");  // FFA shows the kill limit
  EXPECT_TRUE(Shown("KillLimitSelector"));
  Press("ArmsRaceToggle");
  EXPECT_TRUE(menu.armsRace->isOn());
  EXPECT_FALSE(Shown("KillLimitSelector"));
  EXPECT_FALSE(Shown("ArmsRaceToggle/Off"));
  EXPECT_TRUE(Shown("RpgOnlyToggle/Off"));
  Press("ArmsRaceToggle");
  EXPECT_TRUE(Shown("KillLimitSelector"));

  Press("ArmsRaceToggle");
  Press("SniperOnlyToggle");
  EXPECT_TRUE(menu.sniperOnly->isOn());
  EXPECT_FALSE(menu.armsRace->isOn());
  EXPECT_TRUE(Shown("KillLimitSelector"));
  EXPECT_TRUE(Shown("ArmsRaceToggle/Off"));
  EXPECT_FALSE(Shown("SniperOnlyToggle/Off"));
  Press("RpgOnlyToggle");
  EXPECT_FALSE(menu.sniperOnly->isOn());
  EXPECT_TRUE(menu.rpgOnly->isOn());

  Press("ModeSelector/Back");  // TDM: no kill limit
  EXPECT_FALSE(Shown("KillLimitSelector"));
  Press("ModeSelector/Back");
  EXPECT_EQ(menu.playerModeText->text, "TDM");  // no wrap below the first mode
}

TEST_F(LobbyStart, TheSelectorsClampAndAMapChangeClampsThePlayerLimit) {
  ConnectMenu& menu = StartGame();
  menu.CreateNewRoom();
  Step();
  Press("MapSelector/Next");  // Halloween, limit index 4: 10 players
  EXPECT_EQ(menu.playerMapText->text, "Halloween");
  EXPECT_EQ(menu.playerLimitText->text, "10");
  Press("MapSelector/Next");  // Island offers at most 8
  EXPECT_EQ(menu.playerMapText->text, "Island");
  EXPECT_EQ(menu.playerLimitText->text, "8");
  EXPECT_EQ(menu.state().selectedPlayerLimit, 3);
  EXPECT_EQ(menu.mapIamge->sprite, menu.availableMaps[2].mapPreview);
  Press("MapSelector/Next");
  EXPECT_EQ(menu.state().selectedMap, 2);
  Press("ModeSelector/Next");
  for (int i = 0; i < 4; ++i) Press("KillLimitSelector/Next");
  EXPECT_EQ(menu.playerkillText->text, "100");
}

TEST_F(LobbyStart, EveryProposedRoomNamePassesTheRoomNameChecks) {
  ConnectMenu& menu = StartGame();
  ASSERT_FALSE(menu.roomsNames.empty());
  const ProfanityFilter filter = ProfanityFilter::FromSources(menu.Sources);
  engine::Random random(11);
  for (const std::string& stock : menu.roomsNames) {
    for (int i = 0; i < 20; ++i) {
      const std::string name = LobbyRules::ProposedRoomName({stock}, random);
      EXPECT_TRUE(filter.FindMatches(name, kAllProfanityChecks).empty()) << name;
      EXPECT_LE(name.size(), 24u) << name;
    }
  }
}

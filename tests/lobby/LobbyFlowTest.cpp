// The lobby driven through its widgets: from the first screen through the region
// choice and the room browser into a match, quick play, and the errors shown on
// the banner.
#include "LobbyFixture.h"
#include "engine/ui/ScrollView.h"
#include "lobby/RoomButtonClick.h"
#include "match/RoomController.h"
#include "profile/GameController.h"
#include "rules/MatchKeys.h"

namespace {
bool InMatch(engine::Engine& game) {
  const RoomController* rc = game.FindObjectOfType<RoomController>();
  return rc != nullptr && rc->doneSetup;
}
}  // namespace

using LobbyFlow = LobbyFixture;

TEST_F(LobbyFlow, APlayerPicksARegionCreatesARoomAndLandsInTheMatch) {
  ConnectMenu& menu = StartGame();
  EXPECT_TRUE(Shown("PlayFirstScreen"));
  Press("PlayButton");
  EXPECT_TRUE(Shown("RegionScreen"));
  EXPECT_FALSE(Shown("RoomSelection"));

  Press("Region4");  // EUROPE
  EXPECT_EQ(menu.state().region, "eu");
  EXPECT_TRUE(Shown("RoomSelection"));
  EXPECT_EQ(menu.currentWindow, CurrentWindow::PlayNow);
  ASSERT_TRUE(RunUntil([&] { return !menu.state().refreshingRooms; }));
  Step();
  EXPECT_EQ(TextOf("RoomInfoMessage"), "NO ROOM CREATED AT THE MOMENT, BE FIRST TO CREATE ONE");
  EXPECT_EQ(TextOf("RoomInfoText"), "ROOMS: 0             PLAYERS: 1                   REGION: eu");

  Press("CreateRoomButton");
  EXPECT_TRUE(Shown("CreateNewRoom"));
  Press("ModeSelector/Next");  // FFA
  const std::string proposed = menu.roomNameInput->text();
  EXPECT_GE(proposed.size(), 4u);
  Press("CreateRoomPressButton");
  EXPECT_TRUE(menu.state().loadingMap);
  EXPECT_TRUE(Shown("ConnectingMessage"));

  ASSERT_TRUE(RunUntil([&] { return InMatch(*game); }));
  EXPECT_EQ(game->scenes().activeScene().name, "City");
  EXPECT_EQ(game->FindObjectOfType<ConnectMenu>(), nullptr);  // the lobby wired the scene and left
  ASSERT_NE(client->currentRoom(), nullptr);
  EXPECT_EQ(client->currentRoom()->name(), proposed);
  EXPECT_EQ(client->currentRoom()->customProperties().GetString(keys::kGameMode), "FFA");
  EXPECT_EQ(client->currentRoom()->customProperties().GetInt(keys::kKillLimit), 50);
  EXPECT_EQ(engine::Prefs::Global().GetInt("SelectedGameMode"), 1);
  EXPECT_TRUE(client->isMessageQueueRunning());
}

TEST_F(LobbyFlow, TheRoomListShowsNearlyFullRoomsFirstAndJoinsTheSelectedRow) {
  RoomSettings pistols = Room("Island", "TDM", 4);
  pistols.pistolOnly = true;
  OpenRoom("Quiet Corner", Room("City", "TDM", 10));
  OpenRoom("Pistol Duel", pistols);
  ConnectMenu& menu = StartGame();
  OpenRoomBrowser(menu, 0);  // the best region
  ASSERT_EQ(menu.state().availableRooms.size(), 2u);
  EXPECT_EQ(menu.state().availableRooms[0].name, "Pistol Duel");  // 3 free places before 9
  const auto rows = menu.scrollParent->transform().children();
  ASSERT_EQ(rows.size(), 2u);
  const auto cell = [&](size_t row, size_t child) {
    return rows[row]->children()[child]->gameObject().GetComponent<engine::Text>()->text;
  };
  EXPECT_EQ(cell(0, 1), "PISTOL DUEL");
  EXPECT_EQ(cell(0, 2), "TDM");
  EXPECT_EQ(cell(0, 3), "1 / 4");
  EXPECT_EQ(cell(0, 4), "ISLAND");
  EXPECT_EQ(cell(0, 6), "PISTOL ONLY");
  EXPECT_EQ(cell(1, 6), "NORMAL");
  EXPECT_NE(TextOf("RoomInfoText").find("ROOMS: 2"), std::string::npos);
  EXPECT_FALSE(menu.conectButton->interactable());

  // Rows are pressed like buttons; pressing a second row deselects the first.
  const auto rowButton = [&](size_t row) {
    return rows[row]->children()[0]->gameObject().GetComponent<RoomButtonClick>();
  };
  const auto pressRow = [&](size_t row) {
    const engine::Rect rect = engine::RectTransform::Of(rows[row]->gameObject()).screenRect();
    const engine::Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    engine::Input::Of(*game).BeginTouch(0, centre);
    Step();
    engine::Input::Of(*game).EndTouch(0, centre);
    Step();
  };
  pressRow(1);
  pressRow(1);
  EXPECT_EQ(menu.state().selectedRoom, 1);
  EXPECT_TRUE(rowButton(1)->isSelected);
  pressRow(0);
  EXPECT_EQ(menu.state().selectedRoom, 0);
  EXPECT_FALSE(rowButton(1)->isSelected);
  EXPECT_TRUE(menu.conectButton->interactable());

  Press("ConnectButton");
  ASSERT_TRUE(RunUntil([&] { return InMatch(*game); }));
  EXPECT_EQ(game->scenes().activeScene().name, "Island");
  EXPECT_EQ(client->currentRoom()->name(), "Pistol Duel");
  EXPECT_EQ(client->currentRoom()->playerCount(), 2);
}

TEST_F(LobbyFlow, QuickPlayJoinsARoomWithFreePlacesOrCreatesARandomOne) {
  OpenRoom("Full House", Room("City", "TDM", 1), "us");
  OpenRoom("Open Door", Room("Halloween", "FFA", 6), "us");
  OpenRoom("Elsewhere", Room("Island", "FFA", 6), "eu");  // another region's lobby
  ConnectMenu& menu = StartGame();
  EXPECT_FALSE(menu.quickPlayButton->interactable());
  OpenRoomBrowser(menu, 9);
  EXPECT_EQ(menu.state().region, "us");
  EXPECT_TRUE(menu.quickPlayButton->interactable());
  Press("QuickPlayButton");
  ASSERT_TRUE(RunUntil([&] { return InMatch(*game); }));
  EXPECT_EQ(client->currentRoom()->name(), "Open Door");
  EXPECT_EQ(game->scenes().activeScene().name, "Halloween");
}

TEST_F(LobbyFlow, QuickPlayWithOnlyFullRoomsCreatesANewRoom) {
  OpenRoom("Full House", Room("City", "TDM", 1));
  ConnectMenu& menu = StartGame();
  OpenRoomBrowser(menu, 4);
  Press("QuickPlayButton");
  ASSERT_TRUE(RunUntil([&] { return InMatch(*game); }));
  EXPECT_NE(client->currentRoom()->name(), "Full House");
  EXPECT_EQ(client->currentRoom()->playerCount(), 1);
}

TEST_F(LobbyFlow, QuickPlayWithNoRoomsCreatesARandomRoomOfTheOfferedSettings) {
  ConnectMenu& menu = StartGame();
  OpenRoomBrowser(menu, 4);
  EXPECT_EQ(menu.state().totalRooms, 0);
  Press("QuickPlayButton");
  ASSERT_TRUE(RunUntil([&] { return InMatch(*game); }));
  const net::PropertyTable& room = client->currentRoom()->customProperties();
  const std::string map = room.GetString(keys::kMapName).value_or("");
  EXPECT_TRUE(map == "City" || map == "Halloween" || map == "Island") << map;
  EXPECT_EQ(game->scenes().activeScene().name, map);
  const std::string mode = room.GetString(keys::kGameMode).value_or("");
  EXPECT_TRUE(mode == "TDM" || mode == "FFA") << mode;
  EXPECT_EQ(room.GetFloat(keys::kRoundDuration), 300.0f);
  EXPECT_EQ(room.GetInt(keys::kKillLimit).has_value(), mode == "FFA");
  const int limit = client->currentRoom()->maxPlayers();
  EXPECT_TRUE(limit % 2 == 0 && limit >= 2 && limit <= (map == "Island" ? 8 : 10)) << limit;
  EXPECT_FALSE(engine::Prefs::Global().HasKey("SelectedMap"));  // quick play stores no choices
}

TEST_F(LobbyFlow, RoomNamesAreCheckedBeforeAnythingIsSent) {
  ConnectMenu& menu = StartGame();
  OpenRoomBrowser(menu, 4);
  Press("CreateRoomButton");
  const struct {
    std::string name;
    std::string banner;
  } refused[] = {{"abc", "ROOM NAME IS TOO SHORT"},
                 {"", "ROOM NAME IS TOO SHORT"},
                 {"A room name far too long!", "ROOM NAME IS TOO LONG"},
                 {"Sh1iit Show", "BAD WORDS DETECTED"},
                 {"join vantorq-cheats.com", "BAD WORDS DETECTED"}};
  for (const auto& c : refused) {
    menu.roomNameInput->SetText(c.name);
    Press("CreateRoomPressButton");
    EXPECT_TRUE(Shown("ErrorBanner")) << c.name;
    EXPECT_EQ(TextOf("ErrorBanner"), c.banner) << c.name;
    EXPECT_EQ(menu.roomNameInput->text(), c.name) << "a refused name stays to be mended";
    EXPECT_FALSE(menu.state().loadingMap) << c.name;
  }
  RunFor(2.6);
  EXPECT_FALSE(Shown("ErrorBanner"));
  EXPECT_FALSE(engine::Prefs::Global().HasKey("SelectedMap"));
  EXPECT_FALSE(client->inRoom());

  menu.roomNameInput->SetText("");
  Type("RoomNameInput", "Debate Night 42");
  EXPECT_EQ(menu.roomNameInput->text(), "Debate Night 42");
  Press("CreateRoomPressButton");
  ASSERT_TRUE(RunUntil([&] { return InMatch(*game); }));
  EXPECT_EQ(client->currentRoom()->name(), "Debate Night 42");
}

TEST_F(LobbyFlow, ServiceAndConnectionErrorsReachTheBannerAndEndTheLoading) {
  ConnectMenu& menu = StartGame();
  const struct {
    std::function<void()> cause;
    std::string banner;
  } errors[] = {
      {[&] { menu.OnCreateRoomFailed(32766, "a room of that name exists"); },
       "UNABLE TO CREATE: A ROOM OF THAT NAME EXISTS"},
      {[&] { menu.OnJoinRoomFailed(32765, "the room is full"); }, "UNABLE JOIN NEW ROOM: THE ROOM IS FULL"},
      {[&] { menu.OnConnectionFailed("timed out"); }, "CONNECTION PROBLEM, PELASE TRY AGAIN"},
      {[&] { GameSettings::errorText = "Unable to connect to game server, please try again"; },
       "UNABLE TO CONNECT TO GAME SERVER, PLEASE TRY AGAIN"},
  };
  for (const auto& e : errors) {
    PretendAJoinIsUnderWay(menu);
    Step();
    EXPECT_TRUE(Shown("ConnectingMessage"));
    e.cause();
    Step();
    EXPECT_EQ(TextOf("ErrorBanner"), e.banner);
    EXPECT_FALSE(menu.state().loadingMap);
    EXPECT_FALSE(Shown("ConnectingMessage"));
    EXPECT_FALSE(Shown("Blocker"));
    EXPECT_TRUE(GameSettings::errorText.empty());
  }
}

TEST_F(LobbyFlow, AnErrorLeftByTheLastMatchIsShownWhenTheLobbyStarts) {
  GameSettings::errorText = "Unable join new room: gone";
  StartGame();
  Step();
  EXPECT_EQ(TextOf("ErrorBanner"), "UNABLE JOIN NEW ROOM: GONE");
}

TEST_F(LobbyFlow, ARegionTheClientDoesNotKnowFailsTheRefreshWithAMessage) {
  ConnectMenu& menu = StartGame();
  Press("PlayButton");
  Press("Region6");  // "jp": not in this client's region table
  Step();
  Step();
  EXPECT_EQ(TextOf("ErrorBanner"), "CONNECTION PROBLEM, PELASE TRY AGAIN");
  EXPECT_FALSE(menu.state().refreshingRooms);
  EXPECT_TRUE(menu.refreshButton->interactable());
}

TEST_F(LobbyFlow, ALongRoomListScrollsByWheelAndByDrag) {
  for (int i = 0; i < 12; ++i) OpenRoom("Room " + std::to_string(i), Room("City", "TDM", 2 + i));
  ConnectMenu& menu = StartGame();
  OpenRoomBrowser(menu, 4);
  ASSERT_EQ(menu.scrollParent->transform().children().size(), 12u);
  Step();
  auto* scroll = Widget("RoomList").GetComponent<engine::ScrollView>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0f);  // the top of the list
  const engine::Rect view = engine::RectTransform::Of(Widget("RoomList")).screenRect();
  const engine::Vector2 centre{view.x + view.width / 2, view.y + view.height / 2};
  engine::Input::Of(*game).MoveMouse(centre);
  engine::Input::Of(*game).ScrollMouse({0.0f, -3.0f});
  Step();
  Step();
  const float afterWheel = scroll->normalizedPosition().y;
  EXPECT_LT(afterWheel, 1.0f);

  // A finger dragging the list up shows rows further down.
  engine::Input& input = engine::Input::Of(*game);
  input.BeginTouch(1, centre);
  Step();
  for (int i = 1; i <= 6; ++i) {
    input.MoveTouch(1, centre + engine::Vector2(0.0f, 15.0f * static_cast<float>(i)));
    Step();
  }
  input.EndTouch(1, centre + engine::Vector2(0.0f, 90.0f));
  Step();
  EXPECT_LT(scroll->normalizedPosition().y, afterWheel);
  EXPECT_EQ(menu.state().selectedRoom, -1);  // a drag is no click on a row
}

TEST_F(LobbyFlow, LeavingTheMatchReturnsToAFreshLobbyThatAsksForTheRegionAgain) {
  ConnectMenu& first = StartGame();
  OpenRoomBrowser(first, 4);
  Press("QuickPlayButton");
  ASSERT_TRUE(RunUntil([&] { return InMatch(*game); }));
  game->FindObjectOfType<RoomController>()->LeaveRoom();
  ASSERT_TRUE(RunUntil([&] { return game->FindObjectOfType<ConnectMenu>() != nullptr; }));
  Step();
  ConnectMenu& lobby = *game->FindObjectOfType<ConnectMenu>();
  EXPECT_EQ(game->scenes().activeScene().name, "_MainMenu");
  EXPECT_FALSE(client->inRoom());
  EXPECT_FALSE(lobby.state().isRegionSelected);
  EXPECT_TRUE(ShowsTheProfilesLeaderPoints(lobby));
  Press("PlayButton");
  EXPECT_TRUE(Shown("RegionScreen"));
  Press("Region4");
  ASSERT_TRUE(RunUntil([&] { return !lobby.state().refreshingRooms; }));
  EXPECT_EQ(lobby.state().totalRooms, 0);  // the room closed with its last member
}

TEST_F(LobbyFlow, ALostMatchLinkResumesWithinTheSeatHoldAndEndsInTheLobbyWithAMessageAfterIt) {
  // A link down for a second times out at both ends, as a phone's does while its
  // app is stopped in the background.
  network.SetConditions({10.0, 0.0, 0.0, false, 1, 1000.0});
  ConnectMenu& first = StartGame();
  OpenRoomBrowser(first, 4);
  Press("QuickPlayButton");
  ASSERT_TRUE(RunUntil([&] { return InMatch(*game); }));
  const RoomController* match = game->FindObjectOfType<RoomController>();

  // Back within the hold: the same match goes on, nothing said.
  network.SetLinkDown(kPlayerLink, true);
  ASSERT_TRUE(RunUntil([&] { return client->state() == net::ClientState::Reconnecting; }));
  network.SetLinkDown(kPlayerLink, false);
  ASSERT_TRUE(RunUntil([&] { return client->state() == net::ClientState::Connected && client->inRoom(); }));
  RunFor(0.5);
  EXPECT_EQ(game->FindObjectOfType<RoomController>(), match) << "the match scene stayed";
  EXPECT_TRUE(InMatch(*game));
  EXPECT_TRUE(GameSettings::errorText.empty());

  // Away for longer than the client waits for its seat (the lobby set that wait as
  // it started): the lobby, with the reason.
  network.SetLinkDown(kPlayerLink, true);
  ASSERT_TRUE(
      RunUntil([&] { return game->FindObjectOfType<ConnectMenu>() != nullptr; }, client->backgroundTimeout() + 5.0));
  Step();
  EXPECT_FALSE(client->inRoom());
  EXPECT_EQ(game->scenes().activeScene().name, "_MainMenu");
  EXPECT_EQ(TextOf("ErrorBanner"), "CONNECTION LOST, THE MATCH COULD NOT BE RESUMED");
}

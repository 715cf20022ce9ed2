// LobbyFixture: the menu scene of the game, headless, with a room server on the
// loopback network and one manual clock. The player's client serves the regions
// "eu" and "us" (one server answering for both); other clients can open rooms.
// Widgets are pressed as a player presses them: a finger goes down and up on the
// centre of the widget's rectangle and the interface routes it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "lobby/ConnectMenu.h"
#include "lobby/RoomSettings.h"
#include "net/client/NetClient.h"
#include "net/server/RoomServer.h"
#include "net/transport/LoopbackNetwork.h"
#include "profile/GameController.h"
#include "profile/PrefsFile.h"
#include "rules/GameSettings.h"
#include "scenery/GameScenes.h"
#include "scenery/MatchTemplates.h"
#include "tests/support/TestSupport.h"

class LobbyFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  // The player's own link on the network, for SetLinkDown.
  static constexpr const char* kPlayerLink = "player";

  LobbyFixture() : network(clock, net::LinkConditions{10.0, 0.0, 0.0, false, 1}) {}

  void SetUp() override {
    engine::Prefs::OpenGlobal(folder.path(), kPrefsFileName);
    clock.Set(1'000'000);
    serverTransport = network.Listen("loop-local");
    net::ServerConfig config;
    config.regions = {"eu", "us"};
    config.lobbyUpdateIntervalSeconds = 0.0;
    config.masterOnlyCalls = {"KillPlayer"};
    server = std::make_unique<net::RoomServer>(*serverTransport, clock, config);
  }

  void TearDown() override {
    others.clear();
    game.reset();
    server.reset();
  }

  // The game as it starts: the menu scene on a screen of this size.
  ConnectMenu& StartGame(int width = 1280, int height = 720) {
    game = std::make_unique<engine::Engine>();
    engine::Screen::Of(*game).SetDisplayResolution({width, height});
    engine::Screen::Of(*game).SetResolution(width, height, false);
    RegisterGameScenes(*game, false);
    RegisterMatchTemplates(*game);
    client = &game->AddSubsystem<net::NetClient>(game.get(), Settings(""), &clock);
    client->SetBackgroundTimeout(5.0);  // the lobby's start-up sets its own
    if (addSubsystems) addSubsystems(*game);
    game->scenes().LoadScene(0);
    Step();
    ConnectMenu* menu = game->FindObjectOfType<ConnectMenu>();
    EXPECT_NE(menu, nullptr);
    return *menu;
  }

  // Another player's client that creates (or joins) a room and stays in it.
  void OpenRoom(const std::string& name, RoomSettings settings, const std::string& region = "eu") {
    auto other = std::make_unique<net::NetClient>(nullptr, Settings("Other " + name), &clock);
    other->ConnectToRegion(region, "vantorqV1m");
    net::NetClient& ref = *other;
    others.push_back(std::move(other));
    ASSERT_TRUE(RunUntil([&] { return ref.isConnected(); }));
    ref.JoinOrCreateRoom(name, settings.ToRoomOptions());
    ASSERT_TRUE(RunUntil([&] { return ref.inRoom(); }));
  }

  static RoomSettings Room(const std::string& map, const std::string& mode, int maxPlayers) {
    RoomSettings settings;
    settings.mapName = map;
    settings.gameMode = mode;
    settings.maxPlayers = maxPlayers;
    return settings;
  }

  // The first active object of that name, or "Name/Child/..." below it; none when not shown.
  engine::GameObject* FindShown(const std::string& path) const {
    const size_t slash = path.find('/');
    engine::GameObject* object = game->Find(path.substr(0, slash));
    if (object == nullptr || slash == std::string::npos) return object;
    engine::Transform* child = object->transform().Find(path.substr(slash + 1));
    return child != nullptr && child->gameObject().activeInHierarchy() ? &child->gameObject() : nullptr;
  }
  // The shown widget, or a test failure.
  engine::GameObject& Widget(const std::string& path) {
    engine::GameObject* object = FindShown(path);
    EXPECT_NE(object, nullptr) << path;
    if (object == nullptr) throw std::runtime_error(path + " is not shown");
    return *object;
  }
  bool Shown(const std::string& path) const { return FindShown(path) != nullptr; }
  // The connecting message's state without a join: the lobby's own set-up for one.
  static void PretendAJoinIsUnderWay(ConnectMenu& menu) { menu.state_.loadingMap = true; }
  // Whether the profile shows its leader points on this lobby's label: it shows a
  // count nothing else set, then the real one again.
  static bool ShowsTheProfilesLeaderPoints(const ConnectMenu& menu) {
    GameController& profile = GameController::Instance();
    const int points = profile.leaderPoints;
    profile.leaderPoints = 4321;
    profile.ShowInfo();
    const bool shown = menu.state().leaderPointText == "LEADER POINTS: 4321";
    profile.leaderPoints = points;
    profile.ShowInfo();
    return shown;
  }
  // A finger down and up on the widget, routed by the interface.
  void Press(const std::string& name) {
    engine::UiSystem::Of(*game).UpdateLayout();
    const engine::Rect rect = engine::RectTransform::Of(Widget(name)).screenRect();
    const engine::Vector2 centre{rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
    engine::Input& input = engine::Input::Of(*game);
    input.BeginTouch(0, centre);
    Step();
    input.EndTouch(0, centre);
    Step();
  }
  void Type(const std::string& field, const std::string& text) {
    Press(field);
    engine::Input::Of(*game).TypeText(text);
    Step();
    engine::Input::Of(*game).PressKey(engine::KeyCode::Return);
    Step();
    engine::Input::Of(*game).ReleaseKey(engine::KeyCode::Return);
    Step();
  }
  // The first screen's play button, a region button, and the first room list.
  void OpenRoomBrowser(ConnectMenu& menu, int regionButton) {
    Press("PlayButton");
    Press("Region" + std::to_string(regionButton));
    ASSERT_TRUE(RunUntil([&] { return !menu.state().refreshingRooms; }));
    Step();  // the browser lifts its blocker in the next frame
  }
  std::string TextOf(const std::string& name) {
    auto* text = Widget(name).GetComponentInChildren<engine::Text>();
    return text != nullptr ? text->text : "";
  }

  void Step(double seconds = kFrame) {
    clock.AdvanceSeconds(seconds);
    server->Service();
    for (auto& other : others) other->Service();
    if (game) game->Frame(seconds);
  }
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10.0) {
    for (double t = 0; t < maxSeconds && !done(); t += kFrame) Step();
    return done();
  }
  void RunFor(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) Step();
  }

  net::ClientSettings Settings(const std::string& nickname) {
    net::ClientSettings settings;
    settings.regions = {{"eu", "loop-local"}, {"us", "loop-local"}};
    settings.transportFactory = [this, nickname] { return network.CreateClient(nickname.empty() ? kPlayerLink : ""); };
    settings.nickname = nickname;
    return settings;
  }

  // Adds more of the game's subsystems before the menu scene loads.
  std::function<void(engine::Engine&)> addSubsystems;
  engine::ManualClock clock;
  net::LoopbackNetwork network;
  std::unique_ptr<net::ServerTransport> serverTransport;
  std::unique_ptr<net::RoomServer> server;
  std::unique_ptr<engine::Engine> game;
  net::NetClient* client = nullptr;
  std::vector<std::unique_ptr<net::NetClient>> others;
  testing_support::TempFolder folder{"vantorq-lobby"};
  engine::ScopedLogCapture log;
};

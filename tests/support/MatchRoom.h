// MatchRoom: a room server and several game clients in one process, on the
// loopback network and one manual clock, each client with its own engine, the
// game's scenes and templates, and its own match controller once in the room.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "lobby/MatchSceneWiring.h"
#include "lobby/RoomSettings.h"
#include "match/RoomController.h"
#include "net/client/NetClient.h"
#include "net/server/RoomServer.h"
#include "net/server/ServerConfig.h"
#include "net/transport/LoopbackNetwork.h"
#include "profile/GameController.h"
#include "profile/PrefsFile.h"
#include "rules/GameSettings.h"
#include "rules/MatchKeys.h"
#include "scenery/GameScenes.h"
#include "scenery/MatchTemplates.h"
#include "tests/support/TestSupport.h"

struct MatchPeer {
  std::unique_ptr<engine::Engine> engine;
  net::NetClient* client = nullptr;
  engine::Handle<RoomController> rc;

  net::NetPlayer* local() const { return client->localPlayer(); }
  int Prop(const char* key, int fallback = -99) const {
    return local()->customProperties().GetInt(key).value_or(fallback);
  }
};

// True when the controller's kill feed holds a line with this middle text (and,
// when given, this right text).
inline bool FeedHas(const RoomController& rc, const std::string& middle, const char* right = nullptr) {
  for (const ActionReport& line : rc.hud().actionReports) {
    if (line.middleText == middle && (right == nullptr || line.rightText == right)) return true;
  }
  return false;
}

class MatchRoom : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  MatchRoom() : network(clock, net::LinkConditions{10.0, 0.0, 0.0, false, 1}) {}

  void SetUp() override {
    engine::Prefs::OpenGlobal(folder.path(), kPrefsFileName);
    GameController::Instance().GetData();
    engine::Random::Global().Seed(20261224);  // spawn points, politicians and names draw the same every run
    clock.Set(1'000'000);
    // The virtual input is process-wide: each case starts as a fresh game would.
    GameSettings::moveDirection = {0.0f, 0.0f};
    GameSettings::lookDirection = {0.0f, 0.0f};
    GameSettings::mobileFiring = GameSettings::mobileReloading = GameSettings::mobileAiming = false;
    GameSettings::mobileJumping = GameSettings::refillingAmmo = false;
    GameSettings::switchWeaponIndex = 1;
    serverTransport = network.Listen("loop-local");
    net::ServerConfig config;
    config.regions = {"local"};
    config.lobbyUpdateIntervalSeconds = 0.0;
    UseShippedRules(config);
    LoosenRules(config);
    server = std::make_unique<net::RoomServer>(*serverTransport, clock, config);
  }

  // The room refuses what the shipped room server refuses: its write rules and
  // its master-only calls.
  static void UseShippedRules(net::ServerConfig& config) {
    net::ServerConfig shipped;
    std::string error;
    ASSERT_TRUE(net::LoadServerConfig(VANTORQ_SHIPPED_SERVER_CONFIG, shipped, error)) << error;
    config.writeRules = shipped.writeRules;
    config.masterOnlyCalls = shipped.masterOnlyCalls;
  }
  // A case that plays what the shipped rules refuse overrides this and says why.
  virtual void LoosenRules(net::ServerConfig& /*config*/) {}

  void TearDown() override {
    peers.clear();
    server.reset();
  }

  // A client that joins (or creates) the room, loads its map and wires the match.
  MatchPeer& Join(const std::string& name, const RoomSettings& settings) {
    auto peer = std::make_unique<MatchPeer>();
    peer->engine = std::make_unique<engine::Engine>();
    RegisterGameScenes(*peer->engine);
    RegisterMatchTemplates(*peer->engine);
    net::ClientSettings clientSettings;
    clientSettings.regions = {{"local", "loop-local"}};
    clientSettings.transportFactory = [this, name] {
      return network.CreateClient(name);
    };  // link named after the player
    clientSettings.rememberBestRegion = false;
    clientSettings.nickname = name;
    peer->client = &peer->engine->AddSubsystem<net::NetClient>(peer->engine.get(), clientSettings, &clock);
    MatchPeer& ref = *peer;
    peers.push_back(std::move(peer));

    ref.client->ConnectToRegion("local", "vantorqV1m");
    EXPECT_TRUE(RunUntil([&] { return ref.client->isConnected(); }));
    ref.client->JoinOrCreateRoom("Test", settings.ToRoomOptions());
    EXPECT_TRUE(RunUntil([&] { return ref.client->inRoom(); }));
    ref.client->SetMessageQueueRunning(false);
    ref.engine->scenes().LoadScene(settings.mapName);
    Step();
    ref.rc = WireMatchScene(*ref.engine, kMatchControllerTemplate, kBuySpotTemplate);
    EXPECT_TRUE(ref.rc);
    EXPECT_TRUE(RunUntil([&] { return ref.rc && ref.rc->doneSetup; }));
    return ref;
  }

  static RoomSettings Settings(const std::string& mode, float roundSeconds = 300.0f, int killLimit = -1) {
    RoomSettings settings;
    settings.mapName = "City";
    settings.gameMode = mode;
    settings.roundDuration = roundSeconds;
    settings.killLimit = killLimit;
    return settings;
  }

  void Step(double seconds = kFrame) {
    clock.AdvanceSeconds(seconds);
    server->Service();
    for (auto& peer : peers) peer->engine->Frame(seconds);
  }
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10.0) {
    for (double t = 0; t < maxSeconds && !done(); t += kFrame) Step();
    return done();
  }
  void RunFor(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) Step();
  }
  // The master writes a member's property, as the damage handling does.
  void MasterWrites(MatchPeer& master, MatchPeer& member, const net::PropertyTable& update) {
    net::NetPlayer* target = master.client->FindPlayer(member.local()->actorNumber());
    ASSERT_NE(target, nullptr);
    target->SetCustomProperties(update);
  }

  engine::ManualClock clock;
  net::LoopbackNetwork network;
  std::unique_ptr<net::ServerTransport> serverTransport;
  std::unique_ptr<net::RoomServer> server;
  std::vector<std::unique_ptr<MatchPeer>> peers;
  testing_support::TempFolder folder{"vantorq-matchroom"};
  engine::ScopedLogCapture log;
};

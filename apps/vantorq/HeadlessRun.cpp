// The client's run: the scenes, the network client, and the frame loop, with or
// without a window. A server on the command line takes a headless player straight
// into a room; otherwise the game starts in the lobby, as a person starting it would.
#include "HeadlessRun.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "BotOptions.h"
#include "LinkFilterTransport.h"
#include "MatchBot.h"
#include "MenuPlayer.h"
#include "MovementOrders.h"
#include "OnlineRun.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "lobby/PracticeServers.h"
#include "match/RoomController.h"
#include "net/client/NetClient.h"
#include "net/transport/EnetTransport.h"
#include "profile/GameController.h"
#include "rules/ContentPaths.h"
#include "rules/GameMode.h"
#include "scenery/GameScenes.h"
#include "scenery/MatchTemplates.h"
#include "ui/OptionsSettingsStore.h"

namespace {

void AddNetworkPlayer(engine::Engine& engine, const ClientOptions& options) {
  net::ClientSettings settings;
  settings.regions = {{options.region, options.server}};
  settings.transportFactory = [badLink = options.badLink]() -> std::unique_ptr<net::ClientTransport> {
    if (badLink) return CreateLinkFilterTransport(net::CreateEnetClientTransport(), LinkFilterSettings{});
    return net::CreateEnetClientTransport();
  };
  settings.rememberBestRegion = false;
  settings.nickname =
      options.name.empty() ? "Guest " + std::to_string(engine::Random::Global().Range(11111, 99999)) : options.name;
  engine.AddSubsystem<net::NetClient>(&engine, settings);

  engine::GameObject* botObject = engine.CreateObject("MatchBot");
  auto* bot = botObject->AddComponent<MatchBot>();
  bot->serverAddress = options.server;
  bot->region = options.region;
  bot->roomName = options.room;
  bot->spectate = options.spectate;
  bot->shoot = options.shoot;
  bot->reportSight = options.reportSight;
  bot->settings.mapName = options.map;
  bot->settings.gameMode = options.mode;
  bot->settings.roundDuration = options.roundSeconds;
  bot->settings.killLimit = GameMode::IsFreeForAll(options.mode) ? options.killLimit : -1;
  bot->settings.maxPlayers = options.maxPlayers;
  bot->settings.rpgOnly = options.roomKind == "rpg-only";
  bot->settings.sniperOnly = options.roomKind == "sniper-only";
  bot->settings.pistolOnly = options.roomKind == "pistol-only";
  bot->settings.isArms = options.roomKind == "arms-race";
  if (options.bot) AddBot(*botObject, options);
  if (!options.buy.empty() || !options.show.empty()) {
    bot->choosesTeam = false;  // the menu player presses the scoreboard's buttons instead
    auto* menus = botObject->AddComponent<MenuPlayer>();
    menus->buyWeapon = options.buy;
    menus->showMenu = options.show;
    menus->showAtSeconds = static_cast<float>(options.seconds) - 1.5f;
  }
  if (!options.moves.empty()) {
    std::string error;
    botObject->AddComponent<MovementOrders>()->route =
        ParseMovementOrders(options.moves, error).value_or(std::vector<MovementOrder>{});
  }
}

// The lobby's regions: "code=host:port" entries, or every region code on this machine.
std::vector<net::RegionAddress> RegionTable(const ClientOptions& options) {
  std::vector<net::RegionAddress> regions;
  for (const std::string& entry : options.regionAddresses) {
    const size_t equals = entry.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == entry.size()) {
      engine::Log::Warning("vantorq: --region-address " + entry + " is not code=host:port; ignored");
      continue;
    }
    regions.push_back({entry.substr(0, equals), entry.substr(equals + 1)});
  }
  if (regions.empty()) {
    for (const char* code : {"asia", "au", "cae", "eu", "in", "jp", "kr", "sa", "us", "usw"}) {
      regions.push_back({code, "127.0.0.1:5055"});
    }
  }
  return regions;
}

// The practice room's programs: the room server beside this program (in an
// installed folder) or in its folder of the build tree, and this program for the bots.
void AddPracticeServers(engine::Engine& engine) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    engine::Log::Warning("vantorq: cannot find this program's own file; no practice from the menu");
    return;
  }
  std::filesystem::path server = self.parent_path() / "vantorq-server";
  if (!std::filesystem::exists(server, ec))
    server = self.parent_path().parent_path() / "vantorq-server" / "vantorq-server";
  engine.AddSubsystem<PracticeServers>(server, self, ContentPath("../config/server.json"));
}

void AddLobbyClient(engine::Engine& engine, const ClientOptions& options) {
  net::ClientSettings settings;
  settings.regions = RegionTable(options);
  AddPracticeServers(engine);
  // The practice server is a region of its own, on the port kept for it.
  if (PracticeServers* practice = PracticeServers::Of(engine)) {
    settings.regions.push_back({PracticeServers::kRegion, practice->address()});
  }
  settings.transportFactory = [badLink = options.badLink]() -> std::unique_ptr<net::ClientTransport> {
    if (badLink) return CreateLinkFilterTransport(net::CreateEnetClientTransport(), LinkFilterSettings{});
    return net::CreateEnetClientTransport();
  };
  engine.AddSubsystem<net::NetClient>(&engine, settings);
}

// Whatever the match still holds back (a save within its 30-second limit) is
// written before the program leaves the room and ends, by a bound or a signal.
void SavePendingProgress(engine::Engine& engine) {
  if (auto* rc = engine.FindObjectOfType<RoomController>()) rc->SaveIfPending();
}

}  // namespace

HeadlessReport RunHeadless(const ClientOptions& options, const volatile std::sig_atomic_t& stopSignal) {
  engine::Engine engine;
  HeadlessReport report;
  // The stored progress is loaded before anything in a match can save over it.
  GameController::Instance().GetData();
  // A window is heard: the device output goes in before the first scene, whose
  // sources would otherwise install the silent output on their own.
  if (options.window) engine::AudioSystem::Install(engine, engine::AudioOutputKind::Device);
  engine::Screen& screen = engine::Screen::Of(engine);
  const bool deviceScreen = options.screenWidth > 0 && options.screenHeight > 0;
  if (deviceScreen) {
    // The screen of the device the run stands for: the lobby sizes its menu from it.
    screen.SetDisplayResolution({options.screenWidth, options.screenHeight});
    screen.SetResolution(options.screenWidth, options.screenHeight, false);
  }
  if (options.safeArea.size() == 4) {
    screen.SetSafeInsets({options.safeArea[0], options.safeArea[2], options.safeArea[1], options.safeArea[3]});
  }
  if (options.quality >= 0) {
    OptionsSettingsStore::StoreGraphicsQuality(options.quality);
    engine::RenderWorld::Of(engine).settings.quality = static_cast<engine::RenderQuality>(options.quality);
  }
  RegisterGameScenes(engine, false);
  RegisterMatchTemplates(engine);
  if (!options.server.empty()) {
    AddNetworkPlayer(engine, options);
  } else {
    AddLobbyClient(engine, options);
    if (options.reportSight) {
      // The lobby joins and plays the room; this prints what the match shows. It
      // wakes once told it does not join.
      engine::Engine::BuildScope build(engine);
      auto* watcher = engine.CreateObject("MatchBot")->AddComponent<MatchBot>();
      watcher->joins = false;
      watcher->choosesTeam = false;
      watcher->reportSight = true;
    }
    engine.scenes().LoadScene(0);
  }
  StartOnline(engine, options);
  engine::Renderer* renderer = nullptr;
  if (options.window || !options.screenshot.empty()) {
    const std::string title = options.server.empty() ? "Vantorq" : "Vantorq - " + options.room;
    const auto api = options.gles ? engine::GraphicsApi::OpenGlEs : engine::GraphicsApi::PlatformDefault;
    // With --screen, the window opens at the size the game gave that screen (the
    // lobby's menu size, the match's full screen).
    const int width = deviceScreen ? screen.width() : 1280;
    const int height = deviceScreen ? screen.height() : 720;
    renderer = engine::Renderer::Open(engine, {title, width, height, false, false, api});
    // The window reports the X display's size; the run stands for the device's.
    if (renderer != nullptr && deviceScreen) screen.SetDisplayResolution({options.screenWidth, options.screenHeight});
    if (renderer == nullptr && !options.screenshot.empty()) {
      // The picture is what was asked for: playing on without a window would end
      // in success with no file.
      engine::Log::Error("vantorq: --screenshot needs a display; run it under xvfb-run -a");
      report.exitCode = 1;
      return report;
    }
    if (renderer == nullptr) engine::Log::Warning("vantorq: no window could be opened; running headless");
  }
  engine.AddStageHook(engine::FrameStage::PhysicsStep, [&] { ++report.physicsSteps; });
  // Signals only raise a flag; the loop notices it between frames.
  engine.AddStageHook(engine::FrameStage::Render, [&] {
    if (stopSignal != 0) {
      report.stoppedBySignal = true;
      engine.RequestStop();
    }
  });

  engine::Log::Info("vantorq: headless run at " + std::to_string(options.targetFrameRate) + " frames per second");
  const auto start = std::chrono::steady_clock::now();
  engine.Run({options.targetFrameRate, options.frames, options.seconds});
  report.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  report.frames = engine.time().frameCount();
  report.gameSeconds = engine.time().timeAsDouble();
  if (auto* bot = engine.FindObjectOfType<MatchBot>()) report.exitCode = bot->exitCode;
  if (renderer != nullptr && !options.screenshot.empty()) {
    renderer->RequestCapture();
    engine.Frame(1.0 / options.targetFrameRate);
    const auto frame = renderer->capturedFrame();
    if (frame && engine::PngWriter::Write(*frame, options.screenshot)) {
      engine::Log::Info("Screenshot written: " + options.screenshot);
    } else {
      report.exitCode = 1;
    }
  }
  SavePendingProgress(engine);
  if (net::NetClient* client = net::NetClient::Of(engine); client != nullptr && client->inRoom()) {
    // Leave and say goodbye, so the others see a clean leave rather than a time-out.
    client->LeaveRoom();
    for (int i = 0; i < 20 && client->inRoom(); ++i) {
      client->Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    client->Disconnect();
    for (int i = 0; i < 5; ++i) client->Service();
  }
  FinishOnline(engine);
  return report;
}

void PrintReport(const HeadlessReport& report) {
  std::printf("vantorq: ran %lld frames and %lld physics steps in %.2f s of game time (%.2f s real, %.1f frames/s)%s\n",
              static_cast<long long>(report.frames), static_cast<long long>(report.physicsSteps), report.gameSeconds,
              report.realSeconds, report.realSeconds > 0 ? report.frames / report.realSeconds : 0.0,
              report.stoppedBySignal ? ", stopped by signal" : "");
}

// The lobby tour: set-up, the presses and the pictures.
#include "LobbyTour.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "lobby/ConnectMenu.h"
#include "lobby/RoomSettings.h"
#include "lobby/TreasureChest.h"
#include "match/RoomController.h"
#include "profile/GameController.h"
#include "profile/PrefsFile.h"
#include "rules/GameMode.h"
#include "scenery/GameScenes.h"
#include "scenery/MatchTemplates.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr int kWidth = 1000;  // the menu's size on a 1920 x 1080 display
constexpr int kHeight = 562;

net::ClientSettings LoopbackSettings(net::LoopbackNetwork& network, const std::string& nickname) {
  net::ClientSettings settings;
  settings.regions = {{"eu", "loop-tour"}, {"us", "loop-tour"}};
  settings.transportFactory = [&network] { return network.CreateClient(); };
  settings.rememberBestRegion = false;
  settings.nickname = nickname;
  return settings;
}
}  // namespace

LobbyTour::LobbyTour(std::filesystem::path outFolder)
    : outFolder_(std::move(outFolder)), network_(clock_, net::LinkConditions{20.0, 0.0, 0.0, false, 1}) {}

LobbyTour::~LobbyTour() {
  game_.reset();
  others_.clear();
}

bool LobbyTour::Open() {
  clock_.Set(1'000'000);
  serverTransport_ = network_.Listen("loop-tour");
  net::ServerConfig config;
  config.regions = {"eu", "us"};
  config.lobbyUpdateIntervalSeconds = 0.0;
  server_ = std::make_unique<net::RoomServer>(*serverTransport_, clock_, config);
  game_ = std::make_unique<engine::Engine>();
  renderer_ = engine::Renderer::Open(*game_, {"Vantorq lobby tour", kWidth, kHeight, false, false});
  if (renderer_ == nullptr) {
    engine::Log::Error("Lobby tour: no window could be opened (run it under xvfb-run)");
    return false;
  }
  engine::Screen::Of(*game_).SetDisplayResolution({1920, 1080});
  RegisterGameScenes(*game_, false);
  RegisterMatchTemplates(*game_);
  game_->AddSubsystem<net::NetClient>(game_.get(), LoopbackSettings(network_, ""), &clock_);
  return true;
}

void LobbyTour::OpenOtherRooms() {
  struct Room {
    const char* name;
    const char* map;
    std::string_view mode;
    int limit;
    bool pistols;
  };
  const Room rooms[] = {{"Capitol Hill 30391", "City", GameMode::kTeamDeathmatch, 10, false},
                        {"Pistols at Dawn", "Island", GameMode::kFreeForAll, 4, true},
                        {"Campaign Trail 7", "Halloween", GameMode::kTeamDeathmatch, 8, false}};
  for (const Room& room : rooms) {
    auto other = std::make_unique<net::NetClient>(nullptr, LoopbackSettings(network_, "Rival"), &clock_);
    other->ConnectToRegion("eu", "vantorqV1m");
    net::NetClient& ref = *other;
    others_.push_back(std::move(other));
    RunUntil([&] { return ref.isConnected(); }, 5.0);
    RoomSettings settings;
    settings.mapName = room.map;
    settings.gameMode = std::string(room.mode);
    settings.maxPlayers = room.limit;
    settings.pistolOnly = room.pistols;
    settings.killLimit = GameMode::IsFreeForAll(room.mode) ? 25 : -1;
    ref.JoinOrCreateRoom(room.name, settings.ToRoomOptions());
    RunUntil([&] { return ref.inRoom(); }, 5.0);
  }
}

void LobbyTour::Step() {
  clock_.AdvanceSeconds(kFrame);
  server_->Service();
  for (auto& other : others_) other->Service();
  game_->Frame(kFrame);
}

void LobbyTour::RunFor(double seconds) {
  for (double t = 0; t < seconds; t += kFrame) Step();
}

bool LobbyTour::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  for (double t = 0; t < maxSeconds && !done(); t += kFrame) Step();
  return done();
}

void LobbyTour::ClickAt(float x, float y) {
  engine::Input& input = engine::Input::Of(*game_);
  input.MoveMouse({x, y});
  Step();
  input.PressMouseButton(0, {x, y});
  Step();
  input.ReleaseMouseButton(0, {x, y});
  Step();
}

bool LobbyTour::Click(const std::string& widget) {
  // "Name" or "Name/Child": the first shown object of that name, then the path below it.
  const size_t slash = widget.find('/');
  engine::GameObject* object = game_->Find(widget.substr(0, slash));
  if (object != nullptr && slash != std::string::npos) {
    engine::Transform* child = object->transform().Find(widget.substr(slash + 1));
    object = child != nullptr ? &child->gameObject() : nullptr;
  }
  if (object == nullptr) {
    engine::Log::Error("Lobby tour: " + widget + " is not shown");
    ++failures_;
    return false;
  }
  engine::UiSystem::Of(*game_).UpdateLayout();
  const engine::Rect rect = engine::RectTransform::Of(*object).screenRect();
  ClickAt(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f);
  return true;
}

void LobbyTour::TypeName(const std::string& name) {
  engine::Input& input = engine::Input::Of(*game_);
  Click("RoomNameInput");
  for (int i = 0; i < 40; ++i) {
    input.PressKey(engine::KeyCode::Backspace);
    Step();
    input.ReleaseKey(engine::KeyCode::Backspace);
    Step();
  }
  input.TypeText(name);
  Step();
}

bool LobbyTour::Shot(const std::string& fileName) {
  renderer_->RequestCapture();
  Step();
  const auto frame = renderer_->capturedFrame();
  const std::string path = (outFolder_ / fileName).string();
  if (!frame || !engine::PngWriter::Write(*frame, path)) {
    engine::Log::Error("Lobby tour: " + path + " could not be written");
    ++failures_;
    return false;
  }
  engine::Log::Info("Lobby tour: wrote " + path);
  return true;
}

bool LobbyTour::OpenTheChest(ConnectMenu& menu) {
  GameController& profile = GameController::Instance();
  Click("DailyBonusButton");
  RunFor(0.3);
  auto& chests = profile.whichDailyBonus == 1 ? menu.extraMoneyChests : menu.leaderPointsChests;
  if (profile.whichChest < 0 || profile.whichChest >= static_cast<int>(chests.size())) return false;
  const TreasureChest& chest = *chests[static_cast<size_t>(profile.whichChest)];
  const engine::Vector3 at =
      menu.chestcamera->WorldToScreenPoint(chest.transform().position() + engine::Vector3(0.0f, 0.4f, 0.0f));
  ClickAt(at.x, at.y);
  RunFor(4.0);  // the lid opens, the amount shows, the chest starts turning
  const bool written = Shot("lobby-daily-bonus.png");
  Click("DailyClose");
  return written && profile.dailyBonusCollected;
}

bool LobbyTour::TourTheWindows(ConnectMenu& menu) {
  RunFor(1.0);
  Shot("lobby-first-screen.png");
  if (!OpenTheChest(menu)) ++failures_;
  Click("LeaderShopButton");
  RunFor(0.3);
  Shot("lobby-leader-shop.png");
  Click("ShopClose");
  Click("OptionsButton");
  RunFor(0.8);
  Shot("lobby-options.png");
  Click("OptionsClose");
  RunFor(0.8);
  Click("PlayButton");
  RunFor(0.3);
  Shot("lobby-regions.png");
  Click("Region4");
  if (!RunUntil([&] { return !menu.state().refreshingRooms; }, 10.0)) return false;
  RunFor(0.5);
  if (menu.scrollParent && !menu.scrollParent->transform().children().empty()) {
    const auto* row = menu.scrollParent->transform().children().front();
    const engine::Rect rect = engine::RectTransform::Of(row->gameObject()).screenRect();
    ClickAt(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f);
  }
  Shot("lobby-rooms.png");
  Click("ChooseCharButton");
  return true;
}

bool LobbyTour::CreateTheRoom() {
  Click("CreateRoomButton");
  Click("ModeSelector/Next");
  Click("ArmsRaceToggle");
  TypeName("Sh1iit Show");
  Click("CreateRoomPressButton");
  RunFor(0.4);
  Shot("lobby-create-room.png");  // the filter refuses the name on the banner
  RunFor(2.6);
  TypeName("Debate Night 42");
  Click("CreateRoomPressButton");
  const bool inMatch = RunUntil(
      [&] {
        const RoomController* rc = game_->FindObjectOfType<RoomController>();
        return rc != nullptr && rc->doneSetup;
      },
      15.0);
  if (!inMatch) {
    engine::Log::Error("Lobby tour: the new room's match did not start");
    return false;
  }
  RunFor(2.0);
  Shot("lobby-into-the-match.png");
  return true;
}

int LobbyTour::Run() {
  std::error_code ignored;
  std::filesystem::create_directories(outFolder_, ignored);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "vantorq-lobby-tour";
  std::filesystem::remove_all(data, ignored);
  engine::Prefs::OpenGlobal(data, kPrefsFileName);  // a first run, whatever this machine has saved
  engine::Prefs::Global().SetString("PlayerName", "Ada Lovelace");
  engine::Prefs::Global().SetInt("leaderPoints", 1200);
  if (!Open()) return 1;
  OpenOtherRooms();
  game_->scenes().LoadScene(0);
  Step();
  ConnectMenu* menu = game_->FindObjectOfType<ConnectMenu>();
  if (menu == nullptr) return 1;
  engine::Handle<ConnectMenu> lobby(menu);
  const bool toured = TourTheWindows(*menu) && lobby && CreateTheRoom();
  std::filesystem::remove_all(data, ignored);
  return toured && failures_ == 0 ? 0 : 1;
}

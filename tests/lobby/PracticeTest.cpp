// Practice against bots from the menu: the practice window, and the real room
// server and bots (the programs of the build tree) it starts and stops.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "LobbyFixture.h"
#include "lobby/PracticeServers.h"
#include "match/RoomController.h"
#include "net/transport/EnetTransport.h"
#include "tests/support/ChildProcess.h"

namespace {

int PortOf(const std::string& address) { return std::stoi(address.substr(address.rfind(':') + 1)); }

}  // namespace

// The window, against programs that are not there: it says so and starts nothing.
class PracticeWindow : public LobbyFixture {};

TEST_F(PracticeWindow, OffersTheChoicesAndSaysWhyAMissingServerCannotStart) {
  const std::filesystem::path missing = folder.path() / "no-such-server";
  addSubsystems = [&](engine::Engine& engine) {
    engine.AddSubsystem<PracticeServers>(missing, VANTORQ_CLIENT_BINARY, "");
  };
  ConnectMenu& menu = StartGame();
  Press("PlayFirstScreen/PracticeButton");
  ASSERT_TRUE(Shown("PracticeWindow/PracticeStart"));
  EXPECT_FALSE(Shown("PlayFirstScreen/PlayButton"));
  EXPECT_EQ(menu.state().practiceBots, 3);
  Press("PracticeWindow/PracticeBotsSelector/Next");
  Press("PracticeWindow/PracticeModeSelector/Next");
  EXPECT_EQ(menu.state().practiceBots, 4);
  EXPECT_EQ(menu.practiceModeText->text, "FFA");
  EXPECT_EQ(menu.practiceDifficultyText->text, "NORMAL");

  Press("PracticeWindow/PracticeStart");
  EXPECT_NE(menu.practiceErrorText->text.find("IS MISSING"), std::string::npos) << menu.practiceErrorText->text;
  EXPECT_NE(menu.practiceErrorText->text.find("NO-SUCH-SERVER"), std::string::npos);
  EXPECT_FALSE(PracticeServers::Of(*game)->running());
  EXPECT_FALSE(menu.state().loadingMap);

  // Escape backs out of the window to the first screen.
  engine::Input::Of(*game).PressKey(engine::KeyCode::Escape);
  Step();
  engine::Input::Of(*game).ReleaseKey(engine::KeyCode::Escape);
  Step();
  EXPECT_FALSE(Shown("PracticeWindow/PracticeStart"));
  EXPECT_TRUE(Shown("PlayFirstScreen/PlayButton"));
}

// The room server that fails at start is reported as such, and the bots stay unstarted.
TEST(PracticeServersStart, AServerThatEndsAtStartIsAnErrorAndLeavesNothingRunning) {
  testing_support::TempFolder folder{"vantorq-practice"};
  const std::filesystem::path badConfig = folder.path() / "server.json";
  std::ofstream(badConfig) << "{ not json";
  PracticeServers practice(VANTORQ_SERVER_BINARY, VANTORQ_CLIENT_BINARY, badConfig);
  const std::string problem = practice.Start(PracticeChoice{});
  EXPECT_NE(problem.find("stopped at start"), std::string::npos) << problem;
  EXPECT_FALSE(practice.running());
  EXPECT_EQ(practice.botCount(), 0);
}

// The whole way: the first screen's PRACTICE, the room server and bots on this
// machine, the player in their room, and everything stopped once the player leaves.
class PracticeRoom : public ::testing::Test {
 protected:
  void SetUp() override { engine::Prefs::OpenGlobal(folder.path(), kPrefsFileName); }

  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      game.Frame(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }

  testing_support::TempFolder folder{"vantorq-practice-room"};
  engine::Engine game;
  engine::ScopedLogCapture log;
};

TEST_F(PracticeRoom, StartsTheServerAndBotsJoinsTheirRoomAndStopsThemOnLeaving) {
  engine::Screen::Of(game).SetDisplayResolution({1280, 720});
  RegisterGameScenes(game, false);
  RegisterMatchTemplates(game);
  PracticeServers& practice =
      game.AddSubsystem<PracticeServers>(VANTORQ_SERVER_BINARY, VANTORQ_CLIENT_BINARY, VANTORQ_SERVER_CONFIG);
  net::ClientSettings settings;
  settings.regions = {{PracticeServers::kRegion, practice.address()}};
  settings.transportFactory = [] { return net::CreateEnetClientTransport(); };
  settings.rememberBestRegion = false;
  net::NetClient& client = game.AddSubsystem<net::NetClient>(&game, settings);
  game.scenes().LoadScene(0);
  game.Frame(1.0 / 60.0);
  ConnectMenu* menu = game.FindObjectOfType<ConnectMenu>();
  ASSERT_NE(menu, nullptr);

  menu->OnPracticeClick();
  menu->SetPracticeBots(-1);  // two bots
  menu->OnPracticeStart();
  ASSERT_TRUE(practice.running()) << menu->practiceErrorText->text;
  EXPECT_EQ(practice.botCount(), 2);
  ASSERT_TRUE(RunUntil([&] { return game.FindObjectOfType<RoomController>() != nullptr; }, 30.0));
  EXPECT_EQ(client.region(), PracticeServers::kRegion);
  EXPECT_TRUE(RunUntil([&] { return client.playerList().size() == 3; }, 30.0)) << client.playerList().size();
  EXPECT_EQ(client.currentRoom()->name(), "Practice");

  const int port = PortOf(practice.address());
  EXPECT_TRUE(testing_support::UdpPortBound(port));
  client.LeaveRoom();
  ASSERT_TRUE(RunUntil([&] { return game.FindObjectOfType<ConnectMenu>() != nullptr; }, 10.0));
  EXPECT_FALSE(practice.running());
  EXPECT_FALSE(testing_support::UdpPortBound(port));
}

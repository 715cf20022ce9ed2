// The headless client against a real room server, both from the build tree:
// a second run on the same data folder starts from the first run's stored
// progress and adds its own, and a run stopped by a signal writes the save that
// the match's 30-second limit held back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "profile/PrefsFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FreePort.h"
#include "tests/support/TestSupport.h"

namespace {

using testing_support::Child;
using testing_support::FreeUdpPort;
using testing_support::ReadFile;
using testing_support::UdpPortBound;
using testing_support::WaitUntil;

struct Progress {
  int leaderPoints = 0;
  int totalFFAWins = 0;
};

Progress StoredProgress(const std::filesystem::path& dataFolder) {
  const engine::Prefs prefs(dataFolder, kPrefsFileName);
  return {prefs.GetInt("leaderPoints"), prefs.GetInt("totalFFAWins")};
}

// A room server on a free port serving the client's region, and a data folder.
class HeadlessProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path config = folder.path() / "server.json";
    std::ofstream(config) << R"({"address": "127.0.0.1", "regions": ["local"], "masterOnlyCalls": ["KillPlayer"]})";
    const int freePort = FreeUdpPort();
    port = std::to_string(freePort);
    server = std::make_unique<Child>(std::vector<std::string>{VANTORQ_SERVER_BINARY, "--config", config.string(),
                                                              "--port", port, "--max-seconds", "110"},
                                     folder.path() / "server.log");
    ASSERT_TRUE(WaitUntil(
        *server, [&] { return UdpPortBound(freePort); }, 20.0))
        << server->Output();
  }
  void TearDown() override {
    if (server) {
      EXPECT_EQ(server->Stop(20.0), 0) << server->Output();
    }
  }

  // The headless client alone in a free-for-all room: each five-second round
  // ends with it on top, a win worth 100 leader points at the first win of a
  // process and 300 at the second.
  std::unique_ptr<Child> Play(const std::string& room) {
    return std::make_unique<Child>(
        std::vector<std::string>{VANTORQ_CLIENT_BINARY, "--headless", "--server", "127.0.0.1:" + port, "--room", room,
                                 "--mode", "FFA", "--round-seconds", "5", "--name", "Runner", "--seconds", "60"},
        folder.path() / (room + ".log"),
        std::vector<std::pair<std::string, std::string>>{{"VANTORQ_DATA_DIR", data.string()},
                                                         {"SDL_AUDIODRIVER", "dummy"}});
  }

  testing_support::TempFolder folder{"vantorq-progress"};
  std::filesystem::path data = folder.path() / "data";
  std::string port;
  std::unique_ptr<Child> server;
};

TEST_F(HeadlessProgram, TwoRunsOnOneDataFolderKeepTheProgressOfBoth) {
  for (int run = 1; run <= 2; ++run) {
    std::unique_ptr<Child> client = Play("progress-" + std::to_string(run));
    const bool saved = WaitUntil(
        *client, [&] { return StoredProgress(data).leaderPoints >= 100 * run; }, 40.0);
    EXPECT_EQ(client->Stop(20.0), 0) << client->Output();
    ASSERT_TRUE(saved) << "run " << run << ":\n" << client->Output();
    const Progress stored = StoredProgress(data);
    EXPECT_EQ(stored.leaderPoints, 100 * run) << "run " << run << " adds to what the runs before stored";
    EXPECT_EQ(stored.totalFFAWins, run);
  }
}

TEST_F(HeadlessProgram, AStopBySignalWritesTheSaveThatTheLimitHeldBack) {
  std::unique_ptr<Child> client = Play("held-back");
  // The second round ends within thirty seconds of the first round's save.
  const bool heldBack = WaitUntil(
      *client, [&] { return client->Output().find("Save held back by the 30-second limit") != std::string::npos; },
      50.0);
  EXPECT_EQ(StoredProgress(data).leaderPoints, 100);
  EXPECT_EQ(client->Stop(20.0), 0) << client->Output();
  ASSERT_TRUE(heldBack) << client->Output();
  const Progress stored = StoredProgress(data);
  EXPECT_EQ(stored.leaderPoints, 100 + 300);
  EXPECT_EQ(stored.totalFFAWins, 2);
}

}  // namespace

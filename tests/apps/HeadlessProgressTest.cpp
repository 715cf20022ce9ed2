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
#include "tests/support/FreePort.h"
#include "tests/support/TestSupport.h"

namespace {

using testing_support::FreeUdpPort;

// True once a socket of this machine is bound to the UDP port: the server is listening.
bool UdpPortBound(int port) {
  char suffix[8];
  std::snprintf(suffix, sizeof suffix, ":%04X", port);
  std::ifstream table("/proc/net/udp");
  std::string line;
  std::getline(table, line);  // the header
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local;
    fields >> slot >> local;
    if (local.size() > 5 && local.compare(local.size() - 5, 5, suffix) == 0) return true;
  }
  return false;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A child process with its output (stdout and stderr) in a file, stopped by
// SIGTERM when the object goes.
class Child {
 public:
  Child(std::vector<std::string> args, const std::filesystem::path& output,
        std::vector<std::pair<std::string, std::string>> environment = {})
      : output_(output) {
    pid_ = fork();
    if (pid_ == 0) {
      const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      for (const auto& [key, value] : environment) setenv(key.c_str(), value.c_str(), 1);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Child() {
    if (!exited_) Stop(10.0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The exit code, 128 + the signal for a killed process, or -1 while it still runs after the timeout.
  int Wait(double timeoutSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    do {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return code_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return -1;
  }
  // SIGTERM, as a person's Ctrl-C or a service manager would stop it; SIGKILL if it hangs.
  int Stop(double timeoutSeconds) {
    if (exited_) return code_;
    kill(pid_, SIGTERM);
    const int code = Wait(timeoutSeconds);
    if (code != -1) return code;
    kill(pid_, SIGKILL);
    return Wait(10.0);
  }
  bool Running() { return Wait(0.0) == -1; }
  std::string Output() const { return ReadFile(output_); }

 private:
  pid_t pid_ = -1;
  std::filesystem::path output_;
  bool exited_ = false;
  int code_ = -1;
};

// Polls until done() holds or the child ends or the timeout passes.
bool WaitUntil(Child& child, const std::function<bool()>& done, double timeoutSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    if (!child.Running()) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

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

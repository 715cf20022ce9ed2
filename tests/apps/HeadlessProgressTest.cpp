// The headless client played twice on one data folder against a real room
// server: the second run starts from the first run's stored progress and adds
// its own, and a run stopped by a signal keeps what it earned.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "tests/support/TestSupport.h"

namespace {

// A UDP port that was free a moment ago.
int FreeUdpPort() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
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
  const engine::Prefs prefs(dataFolder);
  return {prefs.GetInt("leaderPoints"), prefs.GetInt("totalFFAWins")};
}

TEST(HeadlessProgram, TwoRunsOnOneDataFolderKeepTheProgressOfBoth) {
  testing_support::TempFolder folder{"vantorq-progress"};
  const std::filesystem::path data = folder.path() / "data";
  const std::filesystem::path config = folder.path() / "server.json";
  std::ofstream(config) << R"({"address": "127.0.0.1", "regions": ["local"], "masterOnlyCalls": ["KillPlayer"]})";
  const std::string port = std::to_string(FreeUdpPort());
  Child server({VANTORQ_SERVER_BINARY, "--config", config.string(), "--port", port, "--max-seconds", "110"},
               folder.path() / "server.log");
  ASSERT_TRUE(WaitUntil(
      server, [&] { return server.Output().find("listening on") != std::string::npos; }, 20.0))
      << server.Output();

  // A free-for-all room of one: each five-second round ends with this player on
  // top, a win worth 100 leader points at the first win of a process.
  for (int run = 1; run <= 2; ++run) {
    Child client({VANTORQ_CLIENT_BINARY, "--headless", "--server", "127.0.0.1:" + port, "--room",
                  "progress-" + std::to_string(run), "--mode", "FFA", "--round-seconds", "5", "--name", "Runner",
                  "--seconds", "60"},
                 folder.path() / ("client" + std::to_string(run) + ".log"),
                 {{"VANTORQ_DATA_DIR", data.string()}, {"SDL_AUDIODRIVER", "dummy"}});
    const bool saved = WaitUntil(
        client, [&] { return StoredProgress(data).leaderPoints >= 100 * run; }, 40.0);
    EXPECT_EQ(client.Stop(20.0), 0) << client.Output();
    ASSERT_TRUE(saved) << "run " << run << ":\n" << client.Output();
    const Progress stored = StoredProgress(data);
    EXPECT_EQ(stored.leaderPoints, 100 * run) << "run " << run << " adds to what the runs before stored";
    EXPECT_EQ(stored.totalFFAWins, run);
  }
  EXPECT_EQ(server.Stop(20.0), 0) << server.Output();
}

}  // namespace

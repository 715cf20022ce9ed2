// Starting and stopping the practice room's programs as child processes.
#include "lobby/PracticeServers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

constexpr double kServerFailSeconds = 0.5;  // a taken port or a bad config ends the server within this
constexpr double kStopSeconds = 3.0;        // a program told to stop gets this long to say goodbye

// A loopback UDP port that is free at this moment (0 when none can be had).
int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

// The last line of text in the file, empty when there is none.
std::string LastLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line)) {
    if (!line.empty()) last = line;
  }
  return last.size() > 200 ? last.substr(0, 200) : last;
}

bool Exited(pid_t pid, int& status) { return ::waitpid(pid, &status, WNOHANG) == pid; }

std::string ExitText(int status) {
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "unknown status";
}

// Stops the processes, patiently first; returns once each is reaped.
void StopAll(std::vector<pid_t> pids) {
  for (pid_t pid : pids) ::kill(pid, SIGTERM);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kStopSeconds);
  while (!pids.empty() && std::chrono::steady_clock::now() < end) {
    int status = 0;
    std::erase_if(pids, [&](pid_t pid) { return Exited(pid, status); });
    if (!pids.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (pid_t pid : pids) {
    engine::Log::Warning("Practice: a program (pid " + std::to_string(pid) + ") did not stop; killed");
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
}

}  // namespace

PracticeServers::PracticeServers(std::filesystem::path serverProgram, std::filesystem::path gameProgram,
                                 std::filesystem::path serverConfig)
    : serverProgram_(std::move(serverProgram)),
      gameProgram_(std::move(gameProgram)),
      serverConfig_(std::move(serverConfig)),
      port_(FreeLoopbackPort()),
      address_("127.0.0.1:" + std::to_string(port_)) {}

PracticeServers::~PracticeServers() { Stop(); }

PracticeServers* PracticeServers::Of(const engine::Engine& engine) { return engine.FindSubsystem<PracticeServers>(); }

std::filesystem::path PracticeServers::serverLog() const { return running() ? folder_ / "server.log" : ""; }

pid_t PracticeServers::Spawn(const std::vector<std::string>& args, const std::filesystem::path& log,
                             const std::filesystem::path& dataFolder) const {
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;  // the game, or -1
  // The child: it ends with the game, even when the game dies without stopping it.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) ::_exit(1);
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int in = ::open("/dev/null", O_RDONLY);
  if (out >= 0) {
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
  }
  if (in >= 0) ::dup2(in, STDIN_FILENO);
  if (!dataFolder.empty()) ::setenv("VANTORQ_DATA_DIR", dataFolder.c_str(), 1);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

std::string PracticeServers::Start(const PracticeChoice& choice) {
  Stop();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(serverProgram_, ec) || ::access(serverProgram_.c_str(), X_OK) != 0) {
    return "The room server " + serverProgram_.string() + " is missing";
  }
  if (!std::filesystem::is_regular_file(gameProgram_, ec) || ::access(gameProgram_.c_str(), X_OK) != 0) {
    return "The game program " + gameProgram_.string() + " is missing";
  }
  if (port_ == 0) return "No free loopback port for the room server";
  std::string folderName = (std::filesystem::temp_directory_path(ec) / "vantorq-practice-XXXXXX").string();
  if (::mkdtemp(folderName.data()) == nullptr) return "No temporary folder for the practice room";
  folder_ = folderName;

  std::vector<std::string> server = {serverProgram_.string(),
                                     "--address",
                                     "127.0.0.1",
                                     "--port",
                                     std::to_string(port_),
                                     "--region",
                                     kRegion,
                                     "--shards",
                                     "1",
                                     "--stats-seconds",
                                     "0"};
  if (!serverConfig_.empty() && std::filesystem::is_regular_file(serverConfig_, ec)) {
    server.insert(server.end(), {"--config", serverConfig_.string()});
  }
  serverPid_ = Spawn(server, folder_ / "server.log", "");
  if (serverPid_ < 0) {
    serverPid_ = 0;
    Stop();
    return "The room server could not be started";
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kServerFailSeconds);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (Exited(serverPid_, status)) {
      // The server's own last words say why (a taken port, a bad config): the
      // folder with its log goes with Stop.
      const std::string why = LastLine(folder_ / "server.log");
      engine::Log::Warning("Practice: the room server ended at start (" + ExitText(status) + "): " + why);
      serverPid_ = 0;
      Stop();
      return "The room server stopped at start (" + ExitText(status) + ")" + (why.empty() ? "" : ": " + why);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  for (int i = 1; i <= choice.bots; ++i) {
    const std::string name = "Bot" + std::to_string(i);
    std::vector<std::string> bot = {gameProgram_.string(),
                                    "--headless",
                                    "--bot",
                                    "--name",
                                    name,
                                    "--server",
                                    address_,
                                    "--region",
                                    kRegion,
                                    "--room",
                                    choice.roomName,
                                    "--map",
                                    choice.mapName,
                                    "--mode",
                                    choice.gameMode,
                                    "--difficulty",
                                    choice.difficulty,
                                    "--max-players",
                                    std::to_string(choice.maxPlayers()),
                                    "--round-seconds",
                                    std::to_string(static_cast<int>(choice.roundSeconds)),
                                    "--kill-limit",
                                    std::to_string(choice.killLimit)};
    const pid_t pid = Spawn(bot, folder_ / (name + ".log"), folder_ / name);
    if (pid < 0) {
      Stop();
      return "A bot could not be started";
    }
    botPids_.push_back(pid);
  }
  engine::Log::Info("Practice: room server on " + address_ + " with " + std::to_string(choice.bots) +
                    " bots, logs in " + folder_.string());
  return "";
}

void PracticeServers::Stop() {
  // The bots first, so they can say goodbye to a server still there.
  StopAll(botPids_);
  botPids_.clear();
  const bool wasRunning = serverPid_ > 0;
  if (wasRunning) StopAll({serverPid_});
  serverPid_ = 0;
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    folder_.clear();
  }
  if (wasRunning) engine::Log::Info("Practice: the room server and its bots stopped");
}

// The real vantorq program given bad input: a clear message and a non-zero exit
// code, never an abort.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Outcome {
  int exitCode = -1;  // -1: ended by a signal
  std::string output;
};

// environment: extra settings for env(1), such as "-u DISPLAY".
Outcome RunClient(const std::string& arguments, const std::string& environment = "") {
  const std::string command =
      "env " + environment + " SDL_AUDIODRIVER=dummy " + VANTORQ_CLIENT_BINARY + " " + arguments + " 2>&1";
  Outcome outcome;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  std::array<char, 512> chunk;
  while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) outcome.output += chunk.data();
  const int status = ::pclose(pipe);
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  return outcome;
}

struct BadInput {
  const char* arguments;
  const char* message;
};

TEST(ClientCommandLine, BadInputEndsWithAMessageAndANonZeroExit) {
  const BadInput cases[] = {
      {"--headless --server nonsense", "--server: it has no port"},
      {"--headless --server 127.0.0.1:70001", "the port must be a number from 1 to 65535"},
      {"--headless --server 127.0.0.1:", "the port must be a number from 1 to 65535"},
      {"--headless --server 127.0.0.1:50x5", "the port must be a number from 1 to 65535"},
      {"--headless --server :5055", "the host part is empty or malformed"},
      {"--headless --frames many", "--frames: give a number of 0 or more"},
      {"--headless --map Atlantis", "--map"},
      {"--headless --kill-limit 0", "--kill-limit: give -1 for no limit or a number of kills from 1 to 1000"},
      {"--headless --bogus", "--bogus"},
      {"--window --screen 2340", "give the screen as WIDTHxHEIGHT in pixels"},
      {"--window --screen 0x1080", "give the screen as WIDTHxHEIGHT in pixels"},
      {"--window --screen 2340x1080x3", "give the screen as WIDTHxHEIGHT in pixels"},
      {"--window --safe-area 90,0,40", "--safe-area"},
      {"--window --safe-area 90,0,-4,30", "--safe-area"},
      {"--screenshot out.png", "--screenshot captures the window: give --window (the lobby)"},
      {"--headless --spectate", "--spectate watches a match: give --server HOST:PORT"},
      {"--headless --report-sight", "--report-sight reads a match: give --server HOST:PORT or --window"},
      {"--headless --rpg-only", "--rpg-only creates a room: give --server HOST:PORT"},
      {"--headless --room-kind arms-race", "--room-kind creates a room: give --server HOST:PORT"},
      {"--headless --server 127.0.0.1:5055 --room-kind zombies", "--room-kind"},
      {"--headless --server 127.0.0.1:5055 --rpg-only --room-kind arms-race", "ask for two kinds of room"},
      {"--headless --moves jump", "--moves walks a soldier in a match: give --server HOST:PORT"},
      {"--headless --server 127.0.0.1:5055 --moves fly:1,2", "'fly:1,2' is not an order"},
      {"--headless --server 127.0.0.1:5055 --moves walk:3", "'walk:3' is not an order"},
      {"--headless --server 127.0.0.1:5055 --moves climb-up:", "'climb-up:' is not an order"},
      {"--headless --buy AKM", "--buy and --show use the match's menus: give --server HOST:PORT"},
      {"--headless --room Test", "--room joins or creates a room on a room server: give --server HOST:PORT"},
      {"--window --room Test", "--room joins or creates a room on a room server: give --server HOST:PORT"},
      {"--headless --server 127.0.0.1:5055 --buy Bazooka", "'Bazooka' is no weapon of content/weapons/weapons.json"},
      {"--headless --server 127.0.0.1:5055 --show map", "--show"},
      {"--window --region-address eu", "--region-address: give a region code and its server"},
      {"--window --region-address eu=127.0.0.1:0", "the port must be a number from 1 to 65535"},
      {"", "choose --headless"},
  };
  for (const BadInput& input : cases) {
    SCOPED_TRACE(input.arguments);
    const Outcome outcome = RunClient(input.arguments);
    EXPECT_GT(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find(input.message), std::string::npos) << outcome.output;
  }
}

TEST(ClientCommandLine, AScreenshotWithoutADisplayFailsAtOnce) {
  const Outcome outcome =
      RunClient("--server 127.0.0.1:5055 --seconds 30 --screenshot never.png", "-u DISPLAY SDL_VIDEODRIVER=x11");
  EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
  EXPECT_NE(outcome.output.find("--screenshot needs a display; run it under xvfb-run -a"), std::string::npos)
      << outcome.output;
}

// A UDP port that is bound but never answers: the client's connection attempt times out.
class SilentPort {
 public:
  SilentPort() {
    socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~SilentPort() { ::close(socket_); }
  int port() const { return port_; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

TEST(ClientCommandLine, AServerThatDoesNotAnswerIsNamedWithTheServerCommand) {
  SilentPort silent;
  ASSERT_GT(silent.port(), 0);
  const std::string address = "127.0.0.1:" + std::to_string(silent.port());
  const Outcome outcome = RunClient("--headless --seconds 30 --server " + address);
  EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
  EXPECT_NE(outcome.output.find("no room server answers at " + address), std::string::npos) << outcome.output;
  EXPECT_NE(outcome.output.find(
                "start one with: build/release/apps/vantorq-server/vantorq-server --config config/server.json"),
            std::string::npos)
      << outcome.output;
}

// A room server on a port that was free a moment ago, serving one region.
pid_t StartServer(int& port, const std::string& region) {
  {
    SilentPort probe;
    port = probe.port();
  }
  std::vector<std::string> args = {VANTORQ_SERVER_BINARY, "--config",  VANTORQ_SERVER_CONFIG,
                                   "--address",           "127.0.0.1", "--port",
                                   std::to_string(port),  "--region",  region,
                                   "--max-seconds",       "90"};
  const pid_t server = ::fork();
  if (server == 0) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return server;
}

// Each room kind of the command line arms the soldier of the room it creates
// as that kind does.
TEST(ClientCommandLine, EveryRoomKindCreatesItsRoom) {
  int port = 0;
  const pid_t server = StartServer(port, "local");
  ASSERT_GT(server, 0);
  const struct {
    const char* kind;
    const char* held;
  } cases[] = {
      {"standard", "holds weapon 0 (UMP 40)"},   {"rpg-only", "holds weapon 3 ("},
      {"sniper-only", "holds weapon 2 (L11A3)"}, {"pistol-only", "holds weapon 9 (P226)"},
      {"arms-race", "holds weapon 0 (UMP 40)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const Outcome outcome = RunClient("--headless --seconds 12 --server 127.0.0.1:" + std::to_string(port) +
                                      " --mode FFA --room Kind-" + c.kind + " --room-kind " + c.kind);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find(std::string("(") + c.kind + " room)"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find(c.held), std::string::npos) << outcome.output;
  }
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
}

// A room server that serves only region "eu", while the client asks for another
// (--region us): the server answers, and refuses.
TEST(ClientCommandLine, AServerThatRefusesIsReportedAsARefusalWithItsReason) {
  int port = 0;
  const pid_t server = StartServer(port, "eu");
  ASSERT_GT(server, 0);
  // No wait for the server: the client's connection attempt repeats until it listens.
  const std::string address = "127.0.0.1:" + std::to_string(port);
  const Outcome outcome = RunClient("--headless --seconds 30 --region us --server " + address);
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
  EXPECT_NE(outcome.output.find("the room server at " + address + " refused the connection: "), std::string::npos)
      << outcome.output;
  EXPECT_NE(outcome.output.find("not served"), std::string::npos) << outcome.output;
}

}  // namespace

// The over-UDP tests: real vantorq-server processes on 127.0.0.1. Two client
// processes exchange properties, calls and state streams; bad server input ends
// in a message and a non-zero exit. Timeouts are generous and nothing is timed,
// so a busy machine only makes them slower.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/FreePort.h"
#include "tests/support/TestSupport.h"

namespace {

// A UDP socket bound to 127.0.0.1:port (0: any free port); -1 when the port is taken.
int BindUdp(int port) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int PortOf(int fd) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

using testing_support::FreeUdpPort;

// Starts a program; its standard error (and output) go to errorFile when given.
pid_t Spawn(std::vector<std::string> args, const std::string& errorFile = {}) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (!errorFile.empty()) {
      const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// The exit code (128 + the signal when killed by one), or -1 when the process is
// still running after timeoutSeconds.
int WaitFor(pid_t pid, double timeoutSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  if (WaitFor(pid, 10.0) == -1) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

// Waits until the server process holds the port (or has exited); true when it listens.
bool WaitUntilListening(pid_t server, int port, double timeoutSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (std::chrono::steady_clock::now() < end) {
    const int fd = BindUdp(port);
    if (fd < 0) return true;
    close(fd);
    if (WaitFor(server, 0.02) != -1) return false;
  }
  return false;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Two client processes meet in room "udp" on a server of shards room shards; of
// three, the room is on the third, so both are sent there from the first.
void ExchangeThroughServer(int shards) {
  testing_support::TempFolder folder("vantorq-udp-exchange");
  const auto serverLog = folder.path() / "server.txt";
  const int port = FreeUdpPort();
  const pid_t server =
      Spawn({VANTORQ_SERVER_BINARY, "--config", VANTORQ_SERVER_CONFIG, "--address", "127.0.0.1", "--port",
             std::to_string(port), "--region", "eu", "--max-seconds", "110", "--shards", std::to_string(shards)},
            serverLog.string());
  ASSERT_TRUE(WaitUntilListening(server, port, 30.0)) << "the server did not come up on port " << port;
  const std::string address = "127.0.0.1:" + std::to_string(port);
  const std::string version = "vantorqV1m-udp-" + std::to_string(port);
  const pid_t a =
      Spawn({NET_UDP_PEER_BINARY, "--server", address, "--name", "A", "--version", version, "--timeout", "45"});
  const pid_t b =
      Spawn({NET_UDP_PEER_BINARY, "--server", address, "--name", "B", "--version", version, "--timeout", "45"});
  const int codeA = WaitFor(a, 60.0);
  const int codeB = WaitFor(b, 60.0);
  if (codeA == -1) Stop(a);
  if (codeB == -1) Stop(b);
  Stop(server);
  EXPECT_EQ(codeA, 0);
  EXPECT_EQ(codeB, 0);
  const std::string log = ReadFile(serverLog);
  if (shards > 1) {
    EXPECT_NE(log.find("room=\"udp\" shard=2"), std::string::npos) << log;
  }
}

TEST(Udp, OneServerAndTwoClientProcessesExchangePropertiesCallsAndStreams) { ExchangeThroughServer(1); }

TEST(Udp, TwoClientProcessesMeetInARoomOnAnotherShardOfTheServer) { ExchangeThroughServer(3); }

// A client process stopped for longer than both ends' link time-outs (as an
// application in the background is) comes back to its seat by itself. The
// server's link time-out is shortened to 2 s here, so the stop can be short and
// still certainly outlast it. Of three shards, the seat (room "hold") is on the
// second, which the client returns to.
void StopPastTheLinkTimeOutAndReturn(int shards) {
  testing_support::TempFolder folder("vantorq-udp-resume");
  const auto config = folder.path() / "short-timeout.json";
  std::ofstream(config) << R"({"peerTimeoutMs": 2000})";
  const int port = FreeUdpPort();
  const auto serverLog = folder.path() / "server.txt";
  const pid_t server =
      Spawn({VANTORQ_SERVER_BINARY, "--config", config.string(), "--address", "127.0.0.1", "--port",
             std::to_string(port), "--region", "eu", "--max-seconds", "90", "--shards", std::to_string(shards)},
            serverLog.string());
  ASSERT_TRUE(WaitUntilListening(server, port, 30.0)) << "the server did not come up on port " << port;
  const auto peerLog = folder.path() / "peer.txt";
  const pid_t peer = Spawn({NET_UDP_PEER_BINARY, "--server", "127.0.0.1:" + std::to_string(port), "--resume",
                            "--version", "vantorqV1m-udp-resume", "--timeout", "60"},
                           peerLog.string());
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ReadFile(peerLog).find("in room as actor") == std::string::npos && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_NE(ReadFile(peerLog).find("in room as actor"), std::string::npos) << ReadFile(peerLog);
  kill(peer, SIGSTOP);
  // The outage itself, until the server has held the seat (its time-out) and a while more.
  const auto holdBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ReadFile(serverLog).find("room-server: hold ") == std::string::npos &&
         std::chrono::steady_clock::now() < holdBy) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::this_thread::sleep_for(std::chrono::seconds(3));
  kill(peer, SIGCONT);
  const int code = WaitFor(peer, 40.0);
  if (code == -1) Stop(peer);
  Stop(server);
  EXPECT_EQ(code, 0) << ReadFile(peerLog);
  const std::string log = ReadFile(serverLog);
  EXPECT_NE(log.find("room-server: hold "), std::string::npos) << log;
  EXPECT_NE(log.find("room-server: resume "), std::string::npos) << log;
}

TEST(Udp, AClientStoppedPastTheLinkTimeOutReturnsToItsSeat) { StopPastTheLinkTimeOutAndReturn(1); }

TEST(Udp, AClientStoppedPastTheLinkTimeOutReturnsToItsSeatOnAnotherShard) { StopPastTheLinkTimeOutAndReturn(3); }

// The transport has slots beyond maxPeers, so a connection over the limit is told
// the server is full rather than left without an answer.
TEST(Udp, AConnectionBeyondMaxPeersHearsTheServerIsFull) {
  testing_support::TempFolder folder("vantorq-udp-full");
  const auto config = folder.path() / "one-peer.json";
  std::ofstream(config) << R"({"limits": {"maxPeers": 1}})";
  const int port = FreeUdpPort();
  const pid_t server = Spawn({VANTORQ_SERVER_BINARY, "--config", config.string(), "--address", "127.0.0.1", "--port",
                              std::to_string(port), "--region", "eu", "--max-seconds", "60"});
  ASSERT_TRUE(WaitUntilListening(server, port, 30.0)) << "the server did not come up on port " << port;
  const std::string address = "127.0.0.1:" + std::to_string(port);
  const pid_t first = Spawn({NET_UDP_PEER_BINARY, "--server", address, "--resume", "--version", "v", "--timeout", "30"},
                            (folder.path() / "first.txt").string());
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ReadFile(folder.path() / "first.txt").find("in room") == std::string::npos &&
         std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const pid_t second =
      Spawn({NET_UDP_PEER_BINARY, "--server", address, "--expect-full", "--version", "v", "--timeout", "20"});
  const int code = WaitFor(second, 30.0);
  if (code == -1) Stop(second);
  Stop(first);
  Stop(server);
  EXPECT_EQ(code, 0);
}

TEST(Udp, BadServerInputEndsWithAMessageAndAnErrorExitNeverAnAbort) {
  testing_support::TempFolder folder("vantorq-server-input");
  const auto write = [&](const std::string& name, const std::string& text) {
    const auto path = folder.path() / name;
    std::ofstream(path) << text;
    return path.string();
  };
  const int takenFd = BindUdp(0);
  const std::string takenPort = std::to_string(PortOf(takenFd));
  const std::string freePort = std::to_string(FreeUdpPort());
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--config", folder.path().string()}, "is a folder, not a file"},
      {{"--config", (folder.path() / "missing.json").string()}, "cannot open config file"},
      {{"--config", write("unknown.json", R"({"prot": 6000})")}, "unknown key \"prot\""},
      {{"--config", write("misspelt.json", R"({"limits": {"maxPeer": 3}})")}, "unknown key \"limits.maxPeer\""},
      {{"--config", write("port.json", R"({"port": 70001})")}, "port 70001 is outside 1-65535"},
      {{"--config", write("regions.json", R"({"regions": []})")}, "the region list is empty"},
      {{"--config", write("broken.json", R"({"port": )")}, "bad config file"},
      {{"--port", "70001"}, "70001"},
      {{"--port", "0"}, "--port"},
      {{"--port", takenPort, "--address", "127.0.0.1"}, "the port is already in use"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {VANTORQ_SERVER_BINARY};
    if (c.args.front() != "--config") args.insert(args.end(), {"--config", VANTORQ_SERVER_CONFIG});
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (std::find(c.args.begin(), c.args.end(), "--port") == c.args.end()) {
      args.insert(args.end(), {"--port", freePort, "--address", "127.0.0.1"});
    }
    args.insert(args.end(), {"--max-seconds", "5"});
    const auto output = folder.path() / "output.txt";
    const int code = WaitFor(Spawn(args, output.string()), 30.0);
    const std::string text = ReadFile(output);
    EXPECT_TRUE(code > 0 && code < 128) << c.args.back() << ": exit " << code << "\n" << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << c.args.back() << ": " << text;
  }
  close(takenFd);
}

}  // namespace

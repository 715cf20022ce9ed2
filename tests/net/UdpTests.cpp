// The over-UDP test: one vantorq-server process and two client processes on
// 127.0.0.1 exchange properties, calls and state streams. Timeouts are generous
// and nothing is timed, so a busy machine only makes it slower.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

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

pid_t Spawn(std::vector<std::string> args) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// The exit code, or -1 when the process is still running after timeoutSeconds.
int WaitFor(pid_t pid, double timeoutSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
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

TEST(Udp, OneServerAndTwoClientProcessesExchangePropertiesCallsAndStreams) {
  const std::string port = std::to_string(FreeUdpPort());
  const pid_t server = Spawn({VANTORQ_SERVER_BINARY, "--config", "/nonexistent", "--address", "127.0.0.1", "--port",
                              port, "--region", "eu", "--max-seconds", "110"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_EQ(WaitFor(server, 0.1), -1) << "the server did not stay up on port " << port;
  const std::string address = "127.0.0.1:" + port;
  const std::string version = "vantorqV1m-udp-" + port;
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
}

}  // namespace

// A program of the build tree run as a child process for the tests of the programs:
// its output in a file, stopped by SIGTERM when the object goes; and the waits
// around it (a UDP port bound, a condition met while it runs).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

// True once a socket of this machine is bound to the UDP port: the server is listening.
inline bool UdpPortBound(int port) {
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

inline std::string ReadFile(const std::filesystem::path& path) {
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
  // SIGKILL, as a machine that dies would end it; the exit code (128 + 9).
  int Kill() {
    if (exited_) return code_;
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
inline bool WaitUntil(Child& child, const std::function<bool()>& done, double timeoutSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    if (!child.Running()) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

}  // namespace testing_support

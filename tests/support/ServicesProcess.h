// A real vantorq-services process for tests: its own temporary data folder, a
// config written there (defaults plus a test's overrides), any free port (read
// back from its log line), and a client that trusts its generated certificate.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/TestSupport.h"

namespace testing_support {

class ServicesProcess {
 public:
  // overrides: members of config/services.json to change (tokenLifetimeSeconds, ...).
  explicit ServicesProcess(nlohmann::json overrides = nlohmann::json::object()) : folder_("vantorq-services") {
    nlohmann::json config{{"address", "127.0.0.1"}, {"port", 0}, {"adsDir", VANTORQ_ADS_DIR}, {"logRequests", false}};
    config.update(overrides);
    std::signal(SIGPIPE, SIG_IGN);  // a request cut off by a killed process is an error, not the end
    std::ofstream(configFile()) << config.dump(2);
  }
  ~ServicesProcess() {
    if (pid_ > 0) Stop();
  }
  ServicesProcess(const ServicesProcess&) = delete;
  ServicesProcess& operator=(const ServicesProcess&) = delete;

  // Starts the process and waits until it listens; false when it does not.
  bool Start() {
    std::ofstream(logFile(), std::ios::trunc).close();
    pid_ = fork();
    if (pid_ == 0) {
      const int log = ::open(logFile().c_str(), O_WRONLY | O_APPEND);
      dup2(log, STDERR_FILENO);
      dup2(log, STDOUT_FILENO);
      const std::string config = configFile().string(), data = dataDir().string();
      execl(VANTORQ_SERVICES_BINARY, VANTORQ_SERVICES_BINARY, "--config", config.c_str(), "--data", data.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    const std::string listening = "listening on https://127.0.0.1:";
    for (int i = 0; i < 600; ++i) {  // up to 30 s on a loaded machine
      const std::string text = Log();
      const size_t at = text.find(listening);
      if (at != std::string::npos) {
        port_ = std::atoi(text.c_str() + at + listening.size());
        return port_ > 0;
      }
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // SIGTERM and wait; the exit code (or -1 when it had to be killed).
  int Stop() { return End(SIGTERM); }
  // SIGKILL: the process gets no chance to finish anything.
  void Kill() { End(SIGKILL); }

  // A client of the running process that verifies its certificate.
  std::unique_ptr<httplib::SSLClient> Client() const {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port_);
    client->set_ca_cert_path(certificateFile().c_str());
    client->enable_server_certificate_verification(true);
    client->set_connection_timeout(5, 0);
    client->set_read_timeout(10, 0);
    return client;
  }

  std::string Log() const {
    std::ifstream in(logFile());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  int port() const { return port_; }
  std::filesystem::path dataDir() const { return folder_.path() / "data"; }
  std::filesystem::path certificateFile() const { return dataDir() / "services-cert.pem"; }
  std::filesystem::path databaseFile() const { return dataDir() / "services.sqlite"; }
  std::filesystem::path configFile() const { return folder_.path() / "services.json"; }

 private:
  std::filesystem::path logFile() const { return folder_.path() / "services.log"; }
  int End(int signal) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    int status = 0;
    for (int i = 0; i < 400; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return -1;
  }

  TempFolder folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace testing_support

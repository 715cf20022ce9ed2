// RedisServer: fork and exec of redis-server, waiting until it answers a PING.
#include "tests/net/support/RedisServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace net::test {

std::string RedisServer::Program() {
  for (const char* path : {"/usr/bin/redis-server", "/usr/local/bin/redis-server"}) {
    if (::access(path, X_OK) == 0) return path;
  }
  return {};
}

RedisServer::RedisServer(std::string password) : password_(std::move(password)) {
  for (int attempt = 0; attempt < 5 && !ok(); ++attempt) {
    port_ = testing_support::FreeTcpPort();
    Start();
  }
}

RedisServer::~RedisServer() { Stop(); }

bool RedisServer::Start() {
  const std::string program = Program();
  if (program.empty()) return false;
  const std::string log = (folder_.path() / "redis.log").string();
  pid_ = fork();
  if (pid_ == 0) {
    std::vector<std::string> args{
        program,  "--port", std::to_string(port_), "--bind", "127.0.0.1",   "--dir", folder_.path().string(),
        "--save", "",       "--appendonly",        "no",     "--daemonize", "no",    "--logfile",
        log};
    if (!password_.empty()) args.insert(args.end(), {"--requirepass", password_});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {  // gone: the port was taken, say
      pid_ = -1;
      return false;
    }
    const timeval timeout{0, 200000};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", port_, timeout);
    bool answered = false;
    if (c != nullptr && c->err == 0) {
      auto* reply = static_cast<redisReply*>(redisCommand(c, "PING"));
      // One that asks for the password answers too.
      answered = reply != nullptr && (reply->type == REDIS_REPLY_STATUS || reply->type == REDIS_REPLY_ERROR);
      if (reply != nullptr) freeReplyObject(reply);
    }
    if (c != nullptr) redisFree(c);
    if (answered) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Stop();
  return false;
}

void RedisServer::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace net::test

// vantorq-loadtest: N clients in R rooms on a room server over UDP on 127.0.0.1,
// each streaming a soldier's 33-byte state (10 Hz by default) and sending a few
// reliable calls a second, over several threads (StreamLoad.h). Prints one line
// of JSON: the server's CPU per delivery, deliveries per second, latency
// percentiles, loss and bytes per client per second. Bounded; stops by itself.
//
//   vantorq-loadtest --clients 500 --rooms 50 --seconds 10
//       runs its own server on a thread (and measures that thread's CPU time);
//   vantorq-loadtest --server 127.0.0.1:5055 --server-pid PID ...
//       loads a running vantorq-server (CPU time read from /proc for PID; pin
//       it with taskset so that it does not share a core with the clients);
//   vantorq-loadtest --scenario idle|slow-reader|lobby|welcome ...
//       the measurements of Scenarios.h.
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "Scenarios.h"
#include "StreamLoad.h"
#include "engine/core/Log.h"
#include "net/server/RoomServer.h"
#include "net/transport/EnetTransport.h"

namespace {

struct Options {
  int clients = 100;
  int rooms = 10;
  double seconds = 20.0;
  double warmupSeconds = 3.0;
  double callsPerSecond = 3.0;
  double stateHz = 10.0;
  int threads = 4;
  std::string server;  // empty: run one in-process
  int serverPid = 0;
  int port = 0;
  std::string scenario;
};

double ProcessCpuSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The in-process server: its own thread, its CPU time measured on that thread.
class ServerThread {
 public:
  explicit ServerThread(int port) {
    net::ServerConfig config;
    config.address = "127.0.0.1";
    config.port = port;
    config.regions = {"eu"};
    config.limits.maxPeers = 4000;
    transport_ = net::CreateEnetServerTransport({config.address, config.port, config.limits.maxPeers, 10000});
    if (!transport_) return;
    server_ = std::make_unique<net::RoomServer>(*transport_, clock_, config);
    thread_ = std::thread([this] {
      pthread_getcpuclockid(pthread_self(), &cpuClock_);
      started_ = true;
      while (!stop_) {
        server_->Service(2);
        relayed_ = server_->stats().messagesRelayed;
      }
      server_->Shutdown();
    });
    while (!started_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ServerThread() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  bool ok() const { return server_ != nullptr; }
  double CpuSeconds() const {
    timespec ts{};
    clock_gettime(cpuClock_, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
  }
  uint64_t relayed() const { return relayed_.load(); }

 private:
  engine::SteadyClock clock_;
  std::unique_ptr<net::ServerTransport> transport_;
  std::unique_ptr<net::RoomServer> server_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> started_{false};
  std::atomic<uint64_t> relayed_{0};
  clockid_t cpuClock_{};
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  CLI::App app{"vantorq-loadtest: clients in rooms on a room server over UDP"};
  app.add_option("--clients", o.clients)->check(CLI::Range(1, 2000));
  app.add_option("--rooms", o.rooms, "rooms (up to 500; up to 20000 for the lobby scenario)")
      ->check(CLI::Range(1, 20000));
  app.add_option("--seconds", o.seconds, "measured seconds")->check(CLI::Range(1.0, 600.0));
  app.add_option("--warmup", o.warmupSeconds)->check(CLI::Range(0.0, 60.0));
  app.add_option("--calls-per-second", o.callsPerSecond)->check(CLI::Range(0.0, 50.0));
  app.add_option("--rate", o.stateHz, "states per second per client")->check(CLI::Range(1.0, 1000.0));
  app.add_option("--threads", o.threads, "client threads")->check(CLI::Range(1, 64));
  app.add_option("--server", o.server, "host:port of a running server (127.0.0.1 only)");
  app.add_option("--server-pid", o.serverPid, "pid of that server, for its CPU time");
  app.add_option("--port", o.port, "port of the in-process server (0: 5055 + pid % 1000)");
  app.add_option("--scenario", o.scenario, "idle, slow-reader, lobby or welcome (see Scenarios.h)")
      ->check(CLI::IsMember({"idle", "slow-reader", "lobby", "welcome"}));
  CLI11_PARSE(app, argc, argv);
  if (o.scenario.empty() && o.rooms > 500) {
    std::cerr << "vantorq-loadtest: --rooms above 500 is for --scenario lobby" << std::endl;
    return 2;
  }
  if (!o.server.empty() && !o.server.starts_with("127.0.0.1:") && !o.server.starts_with("localhost:")) {
    std::cerr << "vantorq-loadtest: only loopback addresses are loaded" << std::endl;
    return 2;
  }
  engine::Log::SetConsoleEnabled(false);
  if (!o.scenario.empty()) {
    const loadtest::ScenarioOptions scenario{o.server, o.serverPid, o.clients, o.rooms, o.seconds};
    if (o.scenario == "lobby") return loadtest::RunLobby(scenario);
    if (o.scenario == "welcome" && !o.server.empty()) return loadtest::RunWelcome(scenario);
    if (o.server.empty() || o.serverPid <= 0) {
      std::cerr << "vantorq-loadtest: --scenario " << o.scenario << " needs --server and --server-pid" << std::endl;
      return 2;
    }
    return o.scenario == "idle" ? loadtest::RunIdle(scenario) : loadtest::RunSlowReader(scenario);
  }

  std::unique_ptr<ServerThread> local;
  std::string address = o.server;
  if (address.empty()) {
    const int port = o.port != 0 ? o.port : 20000 + static_cast<int>(getpid() % 20000);
    local = std::make_unique<ServerThread>(port);
    if (!local->ok()) return 1;
    address = "127.0.0.1:" + std::to_string(port);
  }
  auto serverCpu = [&] {
    return local ? local->CpuSeconds() : (o.serverPid > 0 ? ProcessCpuSeconds(o.serverPid) : -1);
  };

  loadtest::StreamOptions stream;
  stream.address = address;
  stream.appVersion = "vantorq-load-" + std::to_string(getpid());
  stream.clients = o.clients;
  stream.rooms = o.rooms;
  stream.threads = o.threads;
  stream.stateHz = o.stateHz;
  stream.callsPerSecond = o.callsPerSecond;
  stream.warmupSeconds = o.warmupSeconds;
  stream.seconds = o.seconds;
  double cpuBefore = 0, cpuAfter = 0;
  uint64_t relayedBefore = 0, relayedAfter = 0;
  const loadtest::StreamResult r = loadtest::RunStreamLoad(
      stream,
      [&] {
        cpuBefore = serverCpu();
        relayedBefore = local ? local->relayed() : 0;
      },
      [&] {
        cpuAfter = serverCpu();
        relayedAfter = local ? local->relayed() : 0;
      });

  // Rounded to a whole number of units, printed without binary noise.
  auto round = [](double v, double unit) {
    const double units = std::round(v / unit);
    return std::stod(std::to_string(units * unit));
  };
  const uint64_t delivered = r.statesDelivered + r.callsDelivered;
  const uint64_t expected = r.statesExpected + r.callsExpected;
  const double cpu = cpuBefore >= 0 ? cpuAfter - cpuBefore : -1.0;
  nlohmann::json line;
  line["clients"] = o.clients;
  line["clientsInRooms"] = r.clientsInRooms;
  line["clientsPerShard"] = r.clientsPerShard;  // by the shard their room is on
  line["rooms"] = o.rooms;
  line["threads"] = o.threads;
  line["seconds"] = r.windowSeconds;
  line["stateBytes"] = 33;
  line["stateHz"] = o.stateHz;
  line["callsPerClientPerSecond"] = o.callsPerSecond;
  line["deliveriesPerSecond"] = std::round(static_cast<double>(delivered) / r.windowSeconds);
  if (local)
    line["serverRelayedPerSecond"] = std::round(static_cast<double>(relayedAfter - relayedBefore) / r.windowSeconds);
  line["statesSent"] = r.statesSent;
  line["statesLost"] = r.statesExpected - std::min(r.statesExpected, r.statesDelivered);
  line["callsLost"] = r.callsExpected - std::min(r.callsExpected, r.callsDelivered);
  line["lossPercent"] =
      expected > 0
          ? round(100.0 * static_cast<double>(expected - std::min(expected, delivered)) / static_cast<double>(expected),
                  0.001)
          : 0.0;
  line["stateLatencyP50Ms"] = round(r.stateP50Ms, 0.001);
  line["stateLatencyP99Ms"] = round(r.stateP99Ms, 0.001);
  line["stateLatencyP999Ms"] = round(r.stateP999Ms, 0.001);
  line["stateLatencyMaxMs"] = round(r.stateMaxMs, 0.001);
  line["callLatencyP50Ms"] = round(r.callP50Ms, 0.001);
  line["callLatencyP99Ms"] = round(r.callP99Ms, 0.001);
  line["toolSendLateP99Ms"] = round(r.sendLateP99Ms, 0.001);
  line["downBytesPerClientPerSecond"] = std::round(r.downBytesPerClientPerSecond);
  line["upBytesPerClientPerSecond"] = std::round(r.upBytesPerClientPerSecond);
  line["serverCpuSeconds"] = cpu >= 0 ? round(cpu, 0.001) : -1.0;
  line["serverCpuMicrosPerDelivery"] =
      cpu >= 0 && delivered > 0 ? round(cpu * 1e6 / static_cast<double>(delivered), 0.01) : -1.0;
  line["server"] = local ? "in-process" : address;
  std::cout << line.dump() << std::endl;
  return r.clientsInRooms == o.clients ? 0 : 1;
}

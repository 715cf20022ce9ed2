// vantorq-loadtest: N clients in R rooms on a room server over UDP on 127.0.0.1,
// each streaming a soldier's state at 10 Hz and sending a few calls a second.
// Prints one line of JSON. Bounded in clients and time; stops by itself.
//
//   vantorq-loadtest --clients 100 --rooms 10 --seconds 20
//       runs its own server on a thread (and measures its CPU time);
//   vantorq-loadtest --server 127.0.0.1:5055 --server-pid PID ...
//       loads a running vantorq-server (CPU time read from /proc for PID);
//   vantorq-loadtest --scenario idle|slow-reader|lobby ...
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

#include "LoadClient.h"
#include "Scenarios.h"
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
  std::string server;  // empty: run one in-process
  int serverPid = 0;
  int port = 0;
  std::string scenario;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
  return values[index];
}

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
      while (!stop_) server_->Service(2);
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
  uint64_t relayed() const { return server_->stats().messagesRelayed; }

 private:
  engine::SteadyClock clock_;
  std::unique_ptr<net::ServerTransport> transport_;
  std::unique_ptr<net::RoomServer> server_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> started_{false};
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
  app.add_option("--server", o.server, "host:port of a running server (127.0.0.1 only)");
  app.add_option("--server-pid", o.serverPid, "pid of that server, for its CPU time");
  app.add_option("--port", o.port, "port of the in-process server (0: 5055 + pid % 1000)");
  app.add_option("--scenario", o.scenario, "idle, slow-reader or lobby (see Scenarios.h)")
      ->check(CLI::IsMember({"idle", "slow-reader", "lobby"}));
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

  loadtest::LoadSettings settings{address, "vantorq-load-" + std::to_string(getpid()), o.rooms, o.callsPerSecond, 10};
  std::vector<double> latencies;
  uint64_t received = 0;
  std::vector<std::unique_ptr<loadtest::LoadClient>> clients;
  for (int i = 0; i < o.clients; ++i) {
    clients.push_back(std::make_unique<loadtest::LoadClient>(i, settings, latencies, received));
  }

  using Clock = std::chrono::steady_clock;
  const auto begin = Clock::now();
  auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - begin).count(); };
  auto frameAll = [&](double dt) {
    for (auto& c : clients) c->Frame(seconds(), dt);
  };
  // Connect and join, bounded.
  while (seconds() < 60.0 && !std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->ready(); })) {
    frameAll(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const int ready = static_cast<int>(std::count_if(clients.begin(), clients.end(), [](auto& c) { return c->ready(); }));
  const double warmupEnd = seconds() + o.warmupSeconds;
  while (seconds() < warmupEnd) frameAll(0.01), std::this_thread::sleep_for(std::chrono::milliseconds(5));

  // Measure.
  latencies.clear();
  received = 0;
  uint64_t bytesBefore = 0;
  for (auto& c : clients) bytesBefore += c->bytes();
  const uint64_t relayedBefore = local ? local->relayed() : 0;
  const double cpuBefore = local ? local->CpuSeconds() : (o.serverPid > 0 ? ProcessCpuSeconds(o.serverPid) : -1);
  const double start = seconds();
  std::vector<double> pings;
  double nextPingSample = start + 1.0;
  double lastFrame = start;
  while (seconds() - start < o.seconds) {
    const double now = seconds();
    frameAll(std::max(0.001, now - lastFrame));
    lastFrame = now;
    if (now >= nextPingSample) {
      for (auto& c : clients) pings.push_back(c->ping());
      nextPingSample += 1.0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const double elapsed = seconds() - start;
  uint64_t bytesAfter = 0;
  for (auto& c : clients) bytesAfter += c->bytes();
  const double cpuAfter = local ? local->CpuSeconds() : (o.serverPid > 0 ? ProcessCpuSeconds(o.serverPid) : -1);
  const uint64_t delivered = received;
  const uint64_t relayed = local ? local->relayed() - relayedBefore : delivered;
  for (auto& c : clients) c->Leave();

  nlohmann::json line;
  line["clients"] = o.clients;
  line["clientsInRooms"] = ready;
  line["rooms"] = o.rooms;
  line["seconds"] = std::round(elapsed * 100) / 100;
  line["stateBytes"] = 33;
  line["streamHz"] = 10;
  line["callsPerClientPerSecond"] = o.callsPerSecond;
  line["messagesRelayedPerSecond"] = std::round(relayed / elapsed);
  line["messagesDeliveredPerSecond"] = std::round(delivered / elapsed);
  line["relayLatencyP50Ms"] = std::round(Percentile(latencies, 0.50) * 100) / 100;
  line["relayLatencyP99Ms"] = std::round(Percentile(latencies, 0.99) * 100) / 100;
  line["rttP50Ms"] = Percentile(pings, 0.50);
  line["rttP99Ms"] = Percentile(pings, 0.99);
  line["bytesPerClientPerSecond"] = std::round((bytesAfter - bytesBefore) / elapsed / o.clients);
  line["serverCpuSeconds"] = cpuBefore >= 0 ? std::round((cpuAfter - cpuBefore) * 1000) / 1000 : -1.0;
  line["server"] = local ? "in-process" : address;
  std::cout << line.dump() << std::endl;
  return ready == o.clients ? 0 : 1;
}

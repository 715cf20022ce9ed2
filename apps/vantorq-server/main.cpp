// vantorq-server: the room-based multiplayer service over UDP.
//
//   vantorq-server --config config/server.json [--port 5055] [--region eu ...]
//
// Reads the config file, applies the command line over it, listens, and services
// the rooms until SIGINT or SIGTERM (or --max-seconds), then says goodbye to every
// client and exits.
#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "net/server/RoomServer.h"
#include "net/transport/EnetTransport.h"

namespace {

std::atomic<bool> stopRequested{false};

void OnSignal(int) { stopRequested = true; }

constexpr const char* kDefaultConfigPath = "config/server.json";

struct Options {
  std::string configPath = kDefaultConfigPath;
  std::string address;
  int port = 0;
  std::vector<std::string> regions;
  double maxSeconds = 0.0;
  double statsSeconds = 60.0;
};

bool ParseCommandLine(int argc, char** argv, Options& options, bool& configGiven, int& exitCode) {
  CLI::App app{"vantorq-server: the room server of the multiplayer service"};
  auto* config =
      app.add_option("-c,--config", options.configPath,
                     "JSON config file (default config/server.json; built-in defaults when that one is missing)");
  app.add_option("-a,--address", options.address, "address to listen on (overrides the config)");
  app.add_option("-p,--port", options.port, "UDP port (overrides the config)")->check(CLI::Range(1, 65535));
  app.add_option("-r,--region", options.regions, "region served; repeat for several (overrides the config)");
  app.add_option("--max-seconds", options.maxSeconds, "stop after this many seconds (0: run until a signal)");
  app.add_option("--stats-seconds", options.statsSeconds, "log a stats line this often (0: never)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    exitCode = app.exit(e);
    return false;
  }
  configGiven = config->count() > 0;
  return true;
}

// A config file named on the command line must be there; the default one may be
// missing (a build folder), and the built-in defaults serve then.
bool LoadConfig(const Options& options, bool configGiven, net::ServerConfig& config) {
  std::error_code ec;
  if (configGiven || std::filesystem::exists(options.configPath, ec)) {
    std::string error;
    if (!net::LoadServerConfig(options.configPath, config, error)) {
      std::cerr << "vantorq-server: " << error << "\n";
      return false;
    }
  } else {
    engine::Log::Warning("vantorq-server: no config file " + options.configPath + ", using built-in defaults");
  }
  if (!options.address.empty()) config.address = options.address;
  if (options.port != 0) config.port = options.port;
  if (!options.regions.empty()) config.regions = options.regions;
  if (const std::string problem = net::CheckServerConfig(config); !problem.empty()) {
    std::cerr << "vantorq-server: " << problem << "\n";
    return false;
  }
  return true;
}

void LogStats(const net::RoomServer& server, const net::ServerTransport& transport) {
  const net::ServerStats s = server.stats();
  engine::Log::Info("vantorq-server: stats peers=" + std::to_string(s.peers) + " rooms=" + std::to_string(s.rooms) +
                    " received=" + std::to_string(s.messagesReceived) +
                    " relayed=" + std::to_string(s.messagesRelayed) + " refusals=" + std::to_string(s.refusals) +
                    " dropped=" + std::to_string(s.peersDropped) + " sent=" + std::to_string(s.messagesSent) +
                    " datagrams=" + std::to_string(transport.datagramsSent()) +
                    " shed=" + std::to_string(s.statesShed));
}

void Serve(net::RoomServer& server, const net::ServerTransport& transport, const engine::Clock& clock,
           const Options& options) {
  const int64_t start = clock.NowMicroseconds();
  int64_t lastStats = start;
  while (!stopRequested) {
    server.Service(5);
    const int64_t now = clock.NowMicroseconds();
    if (options.maxSeconds > 0 && now - start > static_cast<int64_t>(options.maxSeconds * 1e6)) break;
    if (options.statsSeconds > 0 && now - lastStats > static_cast<int64_t>(options.statsSeconds * 1e6)) {
      LogStats(server, transport);
      lastStats = now;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int exitCode = 0;
  bool configGiven = false;
  if (!ParseCommandLine(argc, argv, options, configGiven, exitCode)) return exitCode;
  net::ServerConfig config;
  if (!LoadConfig(options, configGiven, config)) return 2;

  auto transport = net::CreateEnetServerTransport(
      {config.address, config.port, config.limits.maxPeers + config.limits.spareSlots, config.peerTimeoutMs});
  if (!transport) {
    std::cerr << "vantorq-server: cannot listen on " << config.address << ":" << config.port
              << " (see the error above; another server may hold the port: pick one with --port)\n";
    return 1;
  }
  engine::SteadyClock clock;
  net::RoomServer server(*transport, clock, config);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::string regions;
  for (const auto& r : config.regions) regions += (regions.empty() ? "" : ",") + r;
  engine::Log::Info("vantorq-server: listening on " + config.address + ":" + std::to_string(config.port) +
                    " regions=" + regions);

  Serve(server, *transport, clock, options);

  server.Shutdown();
  // A moment for the goodbyes to reach the clients before the transport closes.
  std::vector<net::TransportEvent> events;
  for (int i = 0; i < 20; ++i) transport->Poll(events, 10);
  LogStats(server, *transport);
  engine::Log::Info("vantorq-server: stopped");
  return 0;
}

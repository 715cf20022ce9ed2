// vantorq-server: the room-based multiplayer service over UDP.
//
//   vantorq-server --config config/server.json [--port 5055] [--region eu ...] [--shards N]
//                  [--services HOST:PORT --services-ca CERT --services-key-file FILE]
//                  [--directory redis://HOST:PORT --public-address HOST] [--metrics-port N]
//
// Reads the config file, applies the command line over it, listens, and services
// the rooms on N room shards (threads; one per core by default) until SIGINT or
// SIGTERM (or --max-seconds), then says goodbye to every client and exits. Given
// the services' address and the room server's key file, it reports every finished
// round to vantorq-services, which credit the players' leader points from it.
#include <malloc.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "MetricsEndpoint.h"
#include "ServicesRoundReporter.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "net/server/ShardedServer.h"

namespace {

std::atomic<bool> stopRequested{false};

void OnSignal(int) { stopRequested = true; }

constexpr const char* kDefaultConfigPath = "config/server.json";

// How often the memory freed by the shards goes back to the system. The room
// lists sent to clients on their way through a lobby (every client enters by
// the first shard, and a client sent to another shard's room greets that shard
// too) come and go by the megabyte while rooms are made, between the rooms'
// own lasting allocations; the allocator keeps what they leave free for later
// rather than giving it back, so with 8 shards a lobby of 1,000 rooms held
// 41 MB where its rooms took 22 MB (9 KB a room, as on one shard).
constexpr double kReleaseFreedMemorySeconds = 10.0;

struct Options {
  std::string configPath = kDefaultConfigPath;
  std::string address;
  int port = 0;
  std::vector<std::string> regions;
  double maxSeconds = 0.0;
  double statsSeconds = 60.0;
  int shards = 0;        // 0: one per core, at most the config's maxShards
  std::string services;  // host:port of vantorq-services; empty: no round reports
  std::string servicesCa;
  std::string servicesKeyFile;  // the room server's key; the key is never on the command line
  std::string directory;        // redis://HOST:PORT of the region's room directory
  std::string publicAddress;
  std::string directoryPasswordFile;
  int metricsPort = -1;  // -1: the config's
  std::string metricsAddress;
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
  app.add_option("--stats-seconds", options.statsSeconds, "log a stats line this often (0: only at the end)");
  app.add_option("--shards", options.shards,
                 "room shards, a thread and a port each (default: one per core, at most the config's maxShards)")
      ->check(CLI::Range(1, 64));
  app.add_option("--services", options.services, "vantorq-services HOST:PORT to report finished rounds to");
  app.add_option("--services-ca", options.servicesCa, "the certificate that vantorq-services must present");
  app.add_option("--services-key-file", options.servicesKeyFile,
                 "file holding the room server's key for vantorq-services (needed with --services)");
  app.add_option("--directory", options.directory,
                 "redis://HOST:PORT of the room directory the region's nodes share (overrides the config)");
  app.add_option("--public-address", options.publicAddress,
                 "where clients reach this node, for the other nodes' redirects (default: the listen address)");
  app.add_option("--directory-password-file", options.directoryPasswordFile,
                 "file holding the directory's Redis password (never on the command line)");
  app.add_option("--metrics-port", options.metricsPort,
                 "TCP port of the metrics (Prometheus text at /metrics; 0: none, the default)")
      ->check(CLI::Range(0, 65535));
  app.add_option("--metrics-address", options.metricsAddress, "address of the metrics (default 127.0.0.1)");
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
  if (!options.directory.empty()) config.directory = options.directory;
  if (!options.publicAddress.empty()) config.publicAddress = options.publicAddress;
  if (!options.directoryPasswordFile.empty()) config.directoryPasswordFile = options.directoryPasswordFile;
  if (options.metricsPort >= 0) config.metricsPort = options.metricsPort;
  if (!options.metricsAddress.empty()) config.metricsAddress = options.metricsAddress;
  if (const std::string problem = net::CheckServerConfig(config); !problem.empty()) {
    std::cerr << "vantorq-server: " << problem << "\n";
    return false;
  }
  return true;
}

// The round reporter when the command line names the services and the key file;
// none (no reports) when it names neither; false when the pair is incomplete or
// the key does not read.
bool MakeReporter(const Options& options, std::unique_ptr<ServicesRoundReporter>& reporter) {
  if (options.services.empty() && options.servicesKeyFile.empty()) return true;
  services::HttpsEndpoint endpoint;
  if (!services::HttpsEndpoint::Parse(options.services, endpoint) || options.servicesKeyFile.empty()) {
    std::cerr << "vantorq-server: --services HOST:PORT and --services-key-file go together\n";
    return false;
  }
  endpoint.caCertificateFile = options.servicesCa;
  std::ifstream in(options.servicesKeyFile);
  std::string key;
  if (!in || !std::getline(in, key)) {
    std::cerr << "vantorq-server: cannot read the key file " << options.servicesKeyFile << "\n";
    return false;
  }
  while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
  if (key.empty()) {
    std::cerr << "vantorq-server: the key file " << options.servicesKeyFile << " is empty\n";
    return false;
  }
  reporter = std::make_unique<ServicesRoundReporter>(endpoint, key);
  engine::Log::Info("vantorq-server: reporting finished rounds to " + options.services);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int exitCode = 0;
  bool configGiven = false;
  if (!ParseCommandLine(argc, argv, options, configGiven, exitCode)) return exitCode;
  net::ServerConfig config;
  if (!LoadConfig(options, configGiven, config)) return 2;
  std::unique_ptr<ServicesRoundReporter> reporter;
  if (!MakeReporter(options, reporter)) return 2;
  config.roundResults = reporter.get();

  const int shards = options.shards > 0 ? options.shards : net::ShardedServer::DefaultShardCount(config);
  std::string error;
  auto server = net::ShardedServer::Listen(config, shards, error);
  if (!server) {
    const bool port = error.starts_with("cannot listen");
    std::cerr << "vantorq-server: " << error
              << (port ? " (see the error above; another server may hold the port: pick one with --port)" : "") << "\n";
    return 1;
  }
  std::unique_ptr<MetricsEndpoint> metrics;
  if (config.metricsPort > 0) {
    metrics = MetricsEndpoint::Start(*server, config.metricsAddress, config.metricsPort, error);
    if (!metrics) {
      std::cerr << "vantorq-server: " << error << "\n";
      return 1;
    }
    engine::Log::Info("vantorq-server: metrics on http://" + config.metricsAddress + ":" +
                      std::to_string(config.metricsPort) + "/metrics");
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::string regions;
  for (const auto& r : config.regions) regions += (regions.empty() ? "" : ",") + r;
  std::string ports;
  for (int port : server->ports()) ports += (ports.empty() ? "" : ",") + std::to_string(port);
  engine::Log::Info("vantorq-server: listening on " + config.address + ":" + std::to_string(config.port) +
                    " regions=" + regions + " shards=" + std::to_string(shards) + " ports=" + ports);

  // The shards stop together: on a signal, or when --max-seconds have passed.
  std::atomic<bool> stop{false};
  std::thread watch([&] {
    engine::SteadyClock clock;
    const int64_t start = clock.NowMicroseconds();
    int64_t lastRelease = start;
    while (!stopRequested) {
      const int64_t now = clock.NowMicroseconds();
      if (options.maxSeconds > 0 && now - start > static_cast<int64_t>(options.maxSeconds * 1e6)) break;
      if (now - lastRelease > static_cast<int64_t>(kReleaseFreedMemorySeconds * 1e6)) {
        malloc_trim(0);
        lastRelease = clock.NowMicroseconds();
      }
      if (reporter) reporter->Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    stop = true;
  });
  server->Run(stop, options.statsSeconds);
  watch.join();
  // The reports of the last rounds still on their way go out before the exit.
  for (int i = 0; reporter && reporter->outstanding() > 0 && i < 250; ++i) {
    reporter->Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  engine::Log::Info("vantorq-server: stopped");
  return 0;
}

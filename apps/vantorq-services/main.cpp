// vantorq-services: the time service, the games service and the house
// advertisements over HTTPS, on SQLite or on a shared PostgreSQL database.
//
//   vantorq-services --config config/services.json [--address A] [--port P] [--data DIR]
//                    [--storage postgresql://USER@HOST:PORT/DB]
//
// Reads the config, opens the database in DIR (creating it), uses the configured
// certificate or generates a self-signed one in DIR at the first start, serves
// until SIGINT or SIGTERM, then finishes the requests under way and exits.
#include <arpa/inet.h>
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "services/server/AdCatalog.h"
#include "services/server/Secrets.h"
#include "services/server/SelfSignedCertificate.h"
#include "services/server/ServicesConfig.h"
#include "services/server/ServicesServer.h"
#include "services/storage/PgStorage.h"
#include "services/storage/SqliteStorage.h"

namespace {

// Brings the service up in order of dependence: settings, data folder, certificate, database,
// advertisements, then the server built on them. The command line overrides the config file, which
// overrides the defaults. The main thread then polls every 50 ms until a signal sets stopSignal or
// the server is no longer running, and does the shutdown itself. A failure in the settings, the
// folder, the certificate, the database or the server's start ends the process with an error code.
volatile std::sig_atomic_t stopSignal = 0;

// Setting a flag of this type is allowed in a signal handler; logging or stopping the server is
// not, so that is left to the main loop.
void OnSignal(int) { stopSignal = 1; }

struct Options {
  std::string configPath = "config/services.json";
  std::string address;
  int port = -1;
  std::string dataDir;
  std::string roomServerKeyFile;
  std::string storage;
  int metricsPort = -2;  // not given
  std::string metricsAddress;
};

bool ParseCommandLine(int argc, char** argv, Options& options, bool& configGiven, int& exitCode) {
  CLI::App app{"vantorq-services: time, games service and house advertisements over HTTPS"};
  auto* config =
      app.add_option("-c,--config", options.configPath,
                     "JSON config file (default config/services.json; built-in defaults when that one is missing)");
  app.add_option("-a,--address", options.address, "address to listen on (overrides the config)");
  app.add_option("-p,--port", options.port, "TCP port, 0 for any free one (overrides the config)")
      ->check(CLI::Range(0, 65535));
  app.add_option("-d,--data", options.dataDir, "folder of the database and the generated certificate");
  app.add_option("--room-server-key-file", options.roomServerKeyFile,
                 "file holding the key the room server reports rounds with (overrides the config)");
  app.add_option("--storage", options.storage,
                 "sqlite (the file in the data folder, the default) or a postgresql:// URL (overrides the config)");
  app.add_option("--metrics-port", options.metricsPort,
                 "serve GET /metrics (Prometheus text) on this plain-HTTP port; 0 any free one, -1 off (the default)")
      ->check(CLI::Range(-1, 65535));
  app.add_option("--metrics-address", options.metricsAddress,
                 "address of the metrics port (default 127.0.0.1; it has no TLS and no login)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    exitCode = app.exit(e);
    return false;
  }
  configGiven = config->count() > 0;
  return true;
}

bool IsPostgresUrl(const std::string& storage) {
  return storage.rfind("postgresql://", 0) == 0 || storage.rfind("postgres://", 0) == 0;
}

// A config file named on the command line must be there; the default one may be
// missing (a build folder), and the built-in defaults serve then.
bool LoadConfig(const Options& options, bool configGiven, services::ServicesConfig& config) {
  std::error_code ec;
  if (configGiven || std::filesystem::exists(options.configPath, ec)) {
    std::string error;
    if (!services::LoadServicesConfig(options.configPath, config, error)) {
      engine::Log::Error("vantorq-services: " + error);
      return false;
    }
  } else {
    engine::Log::Warning("vantorq-services: no config file " + options.configPath + ", using defaults");
  }
  if (!options.address.empty()) config.address = options.address;
  if (options.port >= 0) config.port = options.port;
  if (!options.dataDir.empty()) config.dataDir = options.dataDir;
  if (!options.storage.empty()) config.storage = options.storage;
  if (options.metricsPort != -2) config.metricsPort = options.metricsPort;
  if (!options.metricsAddress.empty()) config.metricsAddress = options.metricsAddress;
  if (!config.storage.empty() && config.storage != "sqlite" && !IsPostgresUrl(config.storage)) {
    engine::Log::Error("vantorq-services: the storage must be sqlite or a postgresql:// URL");
    return false;
  }
  if (!options.roomServerKeyFile.empty()) {
    std::string error;
    config.roomServerKeyFile = options.roomServerKeyFile;
    if (!services::LoadRoomServerKey(config.roomServerKeyFile, config.roomServerKeyHash, error)) {
      engine::Log::Error("vantorq-services: " + error);
      return false;
    }
  }
  in6_addr parsed{};
  if (inet_pton(AF_INET, config.address.c_str(), &parsed) != 1 &&
      inet_pton(AF_INET6, config.address.c_str(), &parsed) != 1) {
    engine::Log::Error("vantorq-services: the address " + config.address + " is not an IPv4 or IPv6 address");
    return false;
  }
  return true;
}

// The database and its write-ahead log hold every player's data: owner only,
// also for files an older version created more widely readable.
void RestrictDatabaseFiles(const std::filesystem::path& database) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::error_code ignored;
    const std::filesystem::path file = database.string() + suffix;
    if (std::filesystem::exists(file, ignored))
      std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                   ignored);
  }
}

// The configured pair, or the generated one in the data folder.
bool PrepareCertificate(const services::ServicesConfig& config, std::filesystem::path& certificate,
                        std::filesystem::path& key) {
  if (!config.certificateFile.empty()) {
    certificate = config.certificateFile;
    key = config.privateKeyFile;
    return true;
  }
  certificate = config.dataDir / services::SelfSignedCertificate::kCertificateName;
  key = config.dataDir / services::SelfSignedCertificate::kPrivateKeyName;
  const bool existed = std::filesystem::exists(certificate);
  std::string error;
  bool renewed = false;
  if (!services::SelfSignedCertificate::Ensure(certificate, key, {"localhost", "127.0.0.1", config.address}, error,
                                               renewed)) {
    engine::Log::Error("vantorq-services: " + error);
    return false;
  }
  if (renewed) {
    engine::Log::Warning(
        "vantorq-services: replaced the generated certificate (an authority, or near its end) by a "
        "new leaf certificate " +
        certificate.string() + "; clients must pin the new file");
  } else if (!existed) {
    engine::Log::Info("vantorq-services: generated a self-signed certificate " + certificate.string());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int exitCode = 0;
  bool configGiven = false;
  if (!ParseCommandLine(argc, argv, options, configGiven, exitCode)) return exitCode;
  services::ServicesConfig config;
  if (!LoadConfig(options, configGiven, config)) return 2;
  // What this process creates (the database, its log and the private key) is its
  // owner's only; the certificate is written readable on purpose.
  umask(077);
  std::error_code error;
  std::filesystem::create_directories(config.dataDir, error);
  if (error) {
    engine::Log::Error("vantorq-services: cannot create " + config.dataDir.string() + ": " + error.message());
    return 1;
  }
  std::filesystem::path certificate, key;
  if (!PrepareCertificate(config, certificate, key)) return 1;
  std::unique_ptr<services::Storage> storage;
  if (IsPostgresUrl(config.storage)) {
    // One connection for each worker thread: none of them waits for another's.
    storage = services::PgStorage::Open(config.storage, config.threads);
    if (!storage) {
      engine::Log::Error("vantorq-services: cannot open the PostgreSQL storage");
      return 1;
    }
  } else {
    RestrictDatabaseFiles(config.DatabaseFile());
    storage = services::SqliteStorage::Open(config.DatabaseFile(), config.synchronousFull);
    if (!storage) return 1;
    RestrictDatabaseFiles(config.DatabaseFile());
  }
  services::AdCatalog ads;
  ads.Load(config.adsDir);

  services::ServicesServer server(config, *storage, ads);
  std::string startError;
  if (!server.Start(certificate, key, startError)) {
    engine::Log::Error("vantorq-services: " + startError);
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up mid-answer is that connection's error only
  engine::Log::Info("vantorq-services: listening on https://" + config.address + ":" + std::to_string(server.port()) +
                    " data=" + config.dataDir.string() + " certificate=" + certificate.string() +
                    " ads=" + std::to_string(ads.size()));
  if (server.metricsPort() > 0)
    engine::Log::Info("vantorq-services: metrics on http://" + config.metricsAddress + ":" +
                      std::to_string(server.metricsPort()) + "/metrics");

  while (stopSignal == 0 && server.running()) std::this_thread::sleep_for(std::chrono::milliseconds(50));

  engine::Log::Info("vantorq-services: stopping");
  server.Stop();
  engine::Log::Info("vantorq-services: stopped");
  return 0;
}

// bench_services_load: N concurrent clients, each signed in with its own device
// and keeping its own TLS connection, drive one path of vantorq-services for a
// while; prints requests per second and the latency percentiles per path.
//
//   bench_services_load [--clients 100] [--seconds 5] [--synchronous-full true]
//                       [--slow-connections 1000] [--header-lines 10000] [--sqlite-floor]
//                       [--storage postgresql://...]
//
// The save path is one open and one commit of the profile-sized saved game (two
// requests); the leaderboard path is one score post and one top-10 read.
// --slow-connections runs both paths again while that many slow peers (from
// 127.0.0.2: half inside the TLS handshake, half idle TCP) hold connections, and
// a probe reads /health on a new connection every 50 ms. --header-lines sends one
// request with that many header lines and prints the growth of resident memory.
// --sqlite-floor prints the transactions per second of one SQLite writer on the
// same disk at the same synchronous setting, the floor the save path compares to.
// --storage runs the server on that PostgreSQL database (one connection per
// worker thread) instead of a fresh SQLite file; scripts/bench-services-storage
// runs both on a throwaway local PostgreSQL.
#include <httplib.h>
#include <sqlite3.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "bench/services/SlowPeers.h"
#include "engine/core/Log.h"
#include "services/protocol/Base64.h"
#include "services/server/AdCatalog.h"
#include "services/server/SelfSignedCertificate.h"
#include "services/server/ServicesServer.h"
#include "services/storage/PgStorage.h"
#include "services/storage/SqliteStorage.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Client {
  std::unique_ptr<httplib::SSLClient> http;
  int64_t playerId = 0;
  std::string token;
  int64_t version = 0;
  std::map<std::string, std::vector<double>> latenciesMs;  // per request kind
  int failures = 0;
};

httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

// One request, timed; the parsed answer, or a discarded value on failure.
nlohmann::json Call(Client& client, const char* kind, const char* method, const std::string& path,
                    const std::string& body) {
  const auto start = Clock::now();
  httplib::Result result = std::string(method) == "POST"
                               ? client.http->Post(path.c_str(), Bearer(client.token), body, "application/json")
                               : client.http->Get(path.c_str(), Bearer(client.token));
  client.latenciesMs[kind].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  nlohmann::json answer =
      result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
  if (!answer.is_object() || answer.value("status", "") != "Success") ++client.failures;
  return answer;
}

const std::string kProfile = "1200#14#12/24/2026 09:30:00#0#2#350#True#0,4,16#True#False#812#40#35#7";

void SavePath(Client& client) {
  const std::string base = "/api/v1/players/" + std::to_string(client.playerId) + "/saves/Autosaved4";
  const nlohmann::json open = Call(client, "open", "POST", base + "/open", "{}");
  if (open.is_object() && open.contains("game")) client.version = open["game"].value("version", int64_t{0});
  const nlohmann::json commit = Call(client, "commit", "POST", base + "/commit",
                                     nlohmann::json{{"baseVersion", client.version},
                                                    {"description", "Saved Game at 12/24/2026 09:30:00"},
                                                    {"playedTimeSeconds", client.version + 1},
                                                    {"data", services::EncodeBase64(kProfile)}}
                                         .dump());
  if (commit.is_object() && commit.contains("game")) client.version = commit["game"].value("version", int64_t{0});
}

void LeaderboardPath(Client& client, int round) {
  Call(client, "post-score", "POST",
       "/api/v1/players/" + std::to_string(client.playerId) + "/leaderboards/leaderboard_leader_points",
       nlohmann::json{{"score", client.playerId * 10 + round}}.dump());
  Call(client, "top-10", "GET", "/api/v1/leaderboards/leaderboard_leader_points?top=10", "");
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

// The requests per second of all clients together.
double Run(const char* name, std::vector<Client>& clients, double seconds, void (*step)(Client&, int)) {
  for (Client& c : clients) {
    c.latenciesMs.clear();
    c.failures = 0;
  }
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (Client& c : clients) {
    threads.emplace_back([&c, &stop, step] {
      for (int round = 0; !stop; ++round) step(c, round);
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (auto& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::map<std::string, std::vector<double>> byKind;
  std::vector<double> all;
  int failures = 0;
  for (const Client& c : clients) {
    for (const auto& [kind, values] : c.latenciesMs) {
      byKind[kind].insert(byKind[kind].end(), values.begin(), values.end());
      all.insert(all.end(), values.begin(), values.end());
    }
    failures += c.failures;
  }
  std::printf("%-12s clients=%zu requests=%zu failures=%d requests/s=%.0f p50=%.1fms p99=%.1fms max=%.1fms\n", name,
              clients.size(), all.size(), failures, static_cast<double>(all.size()) / elapsed, Percentile(all, 0.50),
              Percentile(all, 0.99), Percentile(all, 1.0));
  for (const auto& [kind, values] : byKind) {
    std::printf("  %-10s requests/s=%.0f p50=%.1fms p99=%.1fms\n", kind.c_str(),
                static_cast<double>(values.size()) / elapsed, Percentile(values, 0.50), Percentile(values, 0.99));
  }
  return static_cast<double>(all.size()) / elapsed;
}

// GET /health on a new connection every 50 ms until stopped; a failure counts
// as the time it took to fail.
class HealthProbe {
 public:
  HealthProbe(int port, std::filesystem::path certificate)
      : port_(port), certificate_(std::move(certificate)), thread_([this] { Probe(); }) {}
  ~HealthProbe() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  void Print() const {
    std::printf("health       probes=%zu failures=%d p50=%.1fms p99=%.1fms max=%.1fms\n", latenciesMs_.size(),
                failures_, Percentile(latenciesMs_, 0.5), Percentile(latenciesMs_, 0.99),
                Percentile(latenciesMs_, 1.0));
  }

 private:
  void Probe() {
    while (!stop_) {
      httplib::SSLClient client("127.0.0.1", port_);
      client.set_ca_cert_path(certificate_.c_str());
      client.enable_server_certificate_verification(true);
      client.set_connection_timeout(5, 0);
      client.set_read_timeout(5, 0);
      const auto start = Clock::now();
      const auto answer = client.Get("/health");
      latenciesMs_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      if (!answer || answer->status != 200) ++failures_;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  int port_;
  std::filesystem::path certificate_;
  std::atomic<bool> stop_{false};
  std::vector<double> latenciesMs_;
  int failures_ = 0;
  std::thread thread_;
};

long ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * ::sysconf(_SC_PAGESIZE);
}

void HeaderLines(int port, const std::filesystem::path& certificate, int lines) {
  httplib::Headers headers;
  for (int i = 0; i < lines; ++i) headers.emplace("X-Line-" + std::to_string(i), "1");
  httplib::SSLClient client("127.0.0.1", port);
  client.set_ca_cert_path(certificate.c_str());
  client.enable_server_certificate_verification(true);
  const long before = ResidentBytes();
  const auto answer = client.Get("/health", headers);
  const long after = ResidentBytes();
  std::printf("header-lines lines=%d status=%d resident-growth=%.2fMB (server and this client together)\n", lines,
              answer ? answer->status : 0, static_cast<double>(after - before) / 1e6);
}

// One writer's small transactions on the same disk: the floor the save path is
// measured against.
void SqliteFloor(const std::filesystem::path& dir, bool synchronousFull, double seconds) {
  sqlite3* db = nullptr;
  sqlite3_open((dir / "floor.sqlite").c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, synchronousFull ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr, nullptr,
               nullptr);
  sqlite3_exec(db, "CREATE TABLE t(k INTEGER PRIMARY KEY, v BLOB)", nullptr, nullptr, nullptr);
  sqlite3_stmt* write = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t(k, v) VALUES(?1, ?2)", -1, &write, nullptr);
  long transactions = 0;
  const auto start = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_bind_int64(write, 1, transactions % 100);
    sqlite3_bind_blob(write, 2, kProfile.data(), static_cast<int>(kProfile.size()), SQLITE_STATIC);
    sqlite3_step(write);
    sqlite3_reset(write);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    ++transactions;
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("sqlite-floor one writer, WAL synchronous=%s: transactions/s=%.0f\n", synchronousFull ? "FULL" : "NORMAL",
              static_cast<double>(transactions) / elapsed);
  sqlite3_finalize(write);
  sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
  int clientCount = 100;
  double seconds = 5.0;
  bool synchronousFull = true;
  CLI::App app{"bench_services_load: concurrent clients on the save and leaderboard paths"};
  app.add_option("--clients", clientCount, "concurrent clients")->check(CLI::Range(1, 1000));
  app.add_option("--seconds", seconds, "seconds per path")->check(CLI::Range(0.5, 600.0));
  app.add_option("--synchronous-full", synchronousFull, "SQLite synchronous FULL (else NORMAL)");
  int slowConnections = 0;
  int headerLines = 0;
  bool sqliteFloor = false;
  app.add_option("--slow-connections", slowConnections, "slow peers held open during a second run")
      ->check(CLI::Range(0, 10000));
  app.add_option("--header-lines", headerLines, "header lines of one request, and the memory it costs")
      ->check(CLI::Range(0, 1000000));
  app.add_flag("--sqlite-floor", sqliteFloor, "transactions per second of one SQLite writer on this disk");
  std::string storageUrl;
  app.add_option("--storage", storageUrl, "a postgresql:// URL: the server's storage instead of SQLite");
  app.allow_extras();  // scripts/bench passes benchmark flags to every benchmark
  CLI11_PARSE(app, argc, argv);
  engine::Log::SetConsoleEnabled(false);

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vantorq-services-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string error;
  bool renewed = false;
  services::SelfSignedCertificate::Ensure(dir / "cert.pem", dir / "key.pem", {"127.0.0.1"}, error, renewed);
  services::ServicesConfig config;
  config.port = 0;
  config.logRequests = false;
  config.synchronousFull = synchronousFull;
  config.http.maxConnectionsPerAddress = clientCount + 16;  // every client comes from 127.0.0.1
  config.requestsPerSecondPerAddress = 1e9;
  config.requestBurstPerAddress = 1e9;
  config.requestsPerSecondPerToken = 1e9;
  config.requestBurstPerToken = 1e9;
  config.requestsPerSecondPerPlayer = 1e9;
  config.requestBurstPerPlayer = 1e9;
  config.requestsPerSecondPerAddressSignedIn = 1e9;
  config.requestBurstPerAddressSignedIn = 1e9;
  config.newPlayersPerHourPerAddress = 1e9;
  std::unique_ptr<services::Storage> storage;
  if (storageUrl.empty()) {
    storage = services::SqliteStorage::Open(dir / "services.sqlite", synchronousFull);
  } else {
    storage = services::PgStorage::Open(storageUrl, config.threads);
  }
  if (!storage) {
    std::fprintf(stderr, "bench_services_load: cannot open the storage\n");
    return 1;
  }
  services::AdCatalog ads;
  services::ServicesServer server(config, *storage, ads);
  if (!server.Start(dir / "cert.pem", dir / "key.pem", error)) {
    std::fprintf(stderr, "bench_services_load: %s\n", error.c_str());
    return 1;
  }

  std::vector<Client> clients(static_cast<size_t>(clientCount));
  for (size_t i = 0; i < clients.size(); ++i) {
    Client& c = clients[i];
    c.http = std::make_unique<httplib::SSLClient>("127.0.0.1", server.port());
    c.http->set_ca_cert_path((dir / "cert.pem").c_str());
    c.http->enable_server_certificate_verification(true);
    c.http->set_keep_alive(true);
    c.http->set_tcp_nodelay(true);
    c.http->set_read_timeout(30, 0);
    const auto answer = c.http->Post(
        "/api/v1/signin", nlohmann::json{{"deviceKey", "bench-device-" + std::to_string(i) + "-0123456789"}}.dump(),
        "application/json");
    const nlohmann::json body = answer ? nlohmann::json::parse(answer->body, nullptr, false) : nlohmann::json();
    if (!body.is_object() || !body.contains("token")) {
      std::fprintf(stderr, "bench_services_load: sign-in %zu failed\n", i);
      return 1;
    }
    c.playerId = body["playerId"].get<int64_t>();
    c.token = body["token"].get<std::string>();
  }
  if (storageUrl.empty()) {
    std::printf("bench_services_load: %d clients over TLS, SQLite WAL synchronous=%s, %.1f s per path\n", clientCount,
                synchronousFull ? "FULL" : "NORMAL", seconds);
  } else {
    std::printf("bench_services_load: %d clients over TLS, PostgreSQL with %d connections, %.1f s per path\n",
                clientCount, config.threads, seconds);
  }
  const double saveAlone = Run("save", clients, seconds, [](Client& c, int) { SavePath(c); });
  const double leaderboardAlone = Run("leaderboard", clients, seconds, LeaderboardPath);
  if (slowConnections > 0) {
    SlowPeers crowd(server.port(), slowConnections, "127.0.0.2");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    HealthProbe probe(server.port(), dir / "cert.pem");
    const double save = Run("save+slow", clients, seconds, [](Client& c, int) { SavePath(c); });
    const double leaderboard = Run("board+slow", clients, seconds, LeaderboardPath);
    probe.Stop();
    std::printf("slow-peers   count=%d reopened=%ld save=%.0f%% leaderboard=%.0f%% of the rates alone\n",
                slowConnections, crowd.reopened(), 100.0 * save / saveAlone, 100.0 * leaderboard / leaderboardAlone);
    probe.Print();
  }
  if (headerLines > 0) HeaderLines(server.port(), dir / "cert.pem", headerLines);
  if (sqliteFloor) SqliteFloor(dir, synchronousFull, seconds);
  clients.clear();
  server.Stop();
  std::filesystem::remove_all(dir);
  return 0;
}

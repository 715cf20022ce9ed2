// bench_services_load: N concurrent clients, each signed in with its own device
// and keeping its own TLS connection, drive one path of vantorq-services for a
// while; prints requests per second and the latency percentiles per path.
//
//   bench_services_load [--clients 100] [--seconds 5] [--synchronous-full true]
//
// The save path is one open and one commit of the profile-sized saved game (two
// requests); the leaderboard path is one score post and one top-10 read.
#include <httplib.h>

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

#include "engine/core/Log.h"
#include "services/protocol/Base64.h"
#include "services/server/AdCatalog.h"
#include "services/server/SelfSignedCertificate.h"
#include "services/server/ServicesServer.h"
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

void Run(const char* name, std::vector<Client>& clients, double seconds, void (*step)(Client&, int)) {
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
  auto storage = services::SqliteStorage::Open(dir / "services.sqlite", synchronousFull);
  services::AdCatalog ads;
  services::ServicesServer server(config, *storage, ads);
  if (!storage || !server.Start(dir / "cert.pem", dir / "key.pem", error)) {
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
  std::printf("bench_services_load: %d clients over TLS, SQLite WAL synchronous=%s, %.1f s per path\n", clientCount,
              synchronousFull ? "FULL" : "NORMAL", seconds);
  Run("save", clients, seconds, [](Client& c, int) { SavePath(c); });
  Run("leaderboard", clients, seconds, LeaderboardPath);
  clients.clear();
  server.Stop();
  std::filesystem::remove_all(dir);
  return 0;
}

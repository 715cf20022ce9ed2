// vantorq-services' HTTPS server: the time path, the games service (device
// sign-in, saved games, achievements, leaderboards) and the house advertisements,
// on a Storage.
//
// Every call but the time, health, sign-in and ad paths needs a bearer token from
// a sign-in; a player path must name the token's own player. Bodies, names and
// texts are held to services::limits; each token (and each address, for the calls
// without one) has a request rate limit. Answers are JSON objects whose "status"
// is a ServiceStatus name.
//
// Connections, deadlines and the size of requests are bounded by the config's
// HTTP limits (HttpServer).
//
// Threads: Start returns once the port is bound; config.threads workers serve
// until Stop, which lets the requests under way finish.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "services/protocol/ServiceStatus.h"
#include "services/server/AdCatalog.h"
#include "services/server/HttpServer.h"
#include "services/server/MetricsEndpoint.h"
#include "services/server/RateLimiter.h"
#include "services/server/ServicesConfig.h"
#include "services/server/ServicesMetrics.h"
#include "services/storage/Storage.h"

namespace services {

class ServicesServer {
 public:
  // The clock gives Unix seconds (token expiry, the time path, stored dates).
  ServicesServer(ServicesConfig config, Storage& storage, AdCatalog& ads,
                 std::function<int64_t()> unixSeconds = nullptr);
  ~ServicesServer();
  ServicesServer(const ServicesServer&) = delete;
  ServicesServer& operator=(const ServicesServer&) = delete;

  // Loads the certificate, binds the address and starts serving; false (with
  // error) when it cannot.
  bool Start(const std::filesystem::path& certificateFile, const std::filesystem::path& privateKeyFile,
             std::string& error);
  void Stop();
  int port() const { return server_ ? server_->port() : 0; }
  // The port of the metrics listener; 0 when config.metricsPort leaves it off.
  int metricsPort() const { return metricsEndpoint_ ? metricsEndpoint_->port() : 0; }
  bool running() const;

 private:
  using Request = HttpRequest;
  using Response = HttpResponse;

  void RegisterRoutes();
  void RegisterGameRoutes();
  void RegisterScoreRoutes();
  void RegisterAdRoutes();
  void LogRequest(const Request& request, const Response& response) const;

  // ServicesServer_Games.cpp
  void HandleSignIn(const Request& request, Response& response);
  void HandleSignOut(const Request& request, Response& response);
  void HandleOpen(const Request& request, Response& response);
  void HandleRead(const Request& request, Response& response);
  void HandleCommit(const Request& request, Response& response);
  SavedGameQuota Quota() const;
  void RefuseNameQuota(int64_t player, Response& response);
  void HandleAchievement(const Request& request, Response& response);
  void HandleAchievementList(const Request& request, Response& response);
  // ServicesServer_Scores.cpp
  void HandlePostScore(const Request& request, Response& response);
  void HandleTopScores(const Request& request, Response& response);
  // ServicesServer_Rounds.cpp
  void RegisterRoundRoutes();
  void HandleRoundReport(const Request& request, Response& response);
  bool IsRoomServer(const Request& request, Response& response);
  // ServicesServer_Ads.cpp
  void HandleAd(const Request& request, Response& response);
  void HandleAdEvent(const Request& request, Response& response);

  // The player of the request's token, after the rate limits (of the address's
  // failed checks, the token, the player, the address) and, when the path names a
  // player (first match group), the check that it is the same one. Answers the
  // refusal itself and gives none.
  std::optional<int64_t> Authorize(const Request& request, Response& response, bool pathNamesPlayer);
  void RefuseBearer(const Request& request, Response& response, const std::string& why);
  bool AllowAddress(const Request& request, Response& response);
  static void Answer(Response& response, ServiceStatus status, nlohmann::json body = nlohmann::json::object());
  // reason: the label the refusal is counted under; none: the status's name.
  void Refuse(Response& response, ServiceStatus status, const std::string& why, const char* reason = nullptr);
  // A storage call failed: counted, and answered as an internal error.
  void StorageFailed(Response& response);
  int64_t Now() const { return unixSeconds_(); }
  static int64_t NowMicros();

  ServicesConfig config_;
  Storage& storage_;
  AdCatalog& ads_;
  std::function<int64_t()> unixSeconds_;
  RateLimiter tokenLimiter_;
  RateLimiter playerLimiter_;
  RateLimiter addressLimiter_;          // calls without a token
  RateLimiter signedInAddressLimiter_;  // calls with a valid token
  RateLimiter failedBearerLimiter_;     // per address
  RateLimiter deviceSignInLimiter_;     // per known device key
  RateLimiter newPlayerLimiter_;        // per address
  ServicesMetrics metrics_;
  std::unique_ptr<HttpServer> server_;
  std::unique_ptr<MetricsEndpoint> metricsEndpoint_;
};

}  // namespace services

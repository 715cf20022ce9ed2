// Start, stop, routing, authorisation and the shared answer forms.
#include "services/server/ServicesServer.h"

#include <charconv>
#include <chrono>

#include "engine/core/Log.h"
#include "services/protocol/ApiPaths.h"
#include "services/protocol/InputLimits.h"
#include "services/server/LogText.h"
#include "services/server/Secrets.h"

namespace services {

namespace {
int64_t SystemUnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

ServicesServer::ServicesServer(ServicesConfig config, Storage& storage, AdCatalog& ads,
                               std::function<int64_t()> unixSeconds)
    : config_(std::move(config)),
      storage_(storage),
      ads_(ads),
      unixSeconds_(unixSeconds ? std::move(unixSeconds) : SystemUnixSeconds),
      tokenLimiter_(config_.requestsPerSecondPerToken, config_.requestBurstPerToken),
      playerLimiter_(config_.requestsPerSecondPerPlayer, config_.requestBurstPerPlayer),
      addressLimiter_(config_.requestsPerSecondPerAddress, config_.requestBurstPerAddress),
      signedInAddressLimiter_(config_.requestsPerSecondPerAddressSignedIn, config_.requestBurstPerAddressSignedIn),
      failedBearerLimiter_(config_.failedBearerChecksPerSecondPerAddress, config_.failedBearerBurstPerAddress),
      deviceSignInLimiter_(config_.signInsPerSecondPerDevice, config_.signInBurstPerDevice),
      newPlayerLimiter_(config_.newPlayersPerHourPerAddress / 3600.0, config_.newPlayersPerHourPerAddress) {}

ServicesServer::~ServicesServer() { Stop(); }

int64_t ServicesServer::NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool ServicesServer::Start(const std::filesystem::path& certificateFile, const std::filesystem::path& privateKeyFile,
                           std::string& error) {
  server_ = std::make_unique<HttpServer>(config_.http, [](int status, const std::string& reason) {
    const ServiceStatus kind = status == 429   ? ServiceStatus::TimeoutError
                               : status >= 500 ? ServiceStatus::InternalError
                                               : ServiceStatus::BadInputError;
    return nlohmann::json{{"status", ToString(kind)}, {"error", "HTTP " + std::to_string(status) + ": " + reason}}
        .dump();
  });
  if (config_.logRequests) {
    server_->SetLogger([this](const Request& request, const Response& response) { LogRequest(request, response); });
  }
  server_->SetObservers(
      [this](const std::string& route, const Request& request, const Response& response, double seconds) {
        metrics_.ObserveRequest(route, request.method, response.status, seconds);
      },
      [this](const std::string& reason) { metrics_.CountRefusal(reason); });
  RegisterRoutes();
  if (!server_->Start(config_.address, config_.port, certificateFile, privateKeyFile, config_.threads, error))
    return false;
  if (config_.metricsPort >= 0) {
    metricsEndpoint_ =
        std::make_unique<MetricsEndpoint>([this] { return metrics_.Render(server_ ? server_->openConnections() : 0); });
    if (!metricsEndpoint_->Start(config_.metricsAddress, config_.metricsPort, error)) {
      metricsEndpoint_.reset();
      server_->Stop();
      return false;
    }
  }
  return true;
}

void ServicesServer::Stop() {
  if (metricsEndpoint_) metricsEndpoint_->Stop();
  if (server_) server_->Stop();
}

bool ServicesServer::running() const { return server_ && server_->running(); }

void ServicesServer::RegisterRoutes() {
  // The health and the time answer from memory, on the socket threads: a load
  // that waits for storage never delays them.
  server_->Route(
      "GET", paths::kHealth, [](const Request&, Response& response) { response.SetContent(R"({"status":"Success"})"); },
      HttpServer::Work::Quick);
  server_->Route(
      "GET", paths::kServerTime,
      [this](const Request& request, Response& response) {
        if (!AllowAddress(request, response)) return;
        response.SetContent(nlohmann::json{{"success", true}, {"time", Now()}}.dump());
      },
      HttpServer::Work::Quick);
  RegisterGameRoutes();
  RegisterScoreRoutes();
  RegisterRoundRoutes();
  RegisterAdRoutes();
}

// One structured line per request; the path names the player and the object but
// never a token (tokens travel only in a header, which is not logged).
void ServicesServer::LogRequest(const Request& request, const Response& response) const {
  engine::Log::Info("vantorq-services: request method=" + request.method + " path=" + request.path +
                    " status=" + std::to_string(response.status) + " from=" + request.remoteAddress);
}

bool ServicesServer::AllowAddress(const Request& request, Response& response) {
  if (addressLimiter_.Allow(request.remoteAddress, NowMicros())) return true;
  Refuse(response, ServiceStatus::TimeoutError, "too many requests, slow down", "rate-address");
  return false;
}

std::optional<int64_t> ServicesServer::Authorize(const Request& request, Response& response, bool pathNamesPlayer) {
  const int64_t nowMicros = NowMicros();
  // An address that has spent its failed checks is not told whether its next
  // tokens are good: guessing goes no faster than that allowance refills.
  if (!failedBearerLimiter_.HasAllowance(request.remoteAddress, nowMicros)) {
    Refuse(response, ServiceStatus::TimeoutError, "too many failed token checks from this address, slow down",
           "rate-failed-token-checks");
    return std::nullopt;
  }
  const std::string token = BearerTokenOf(request.Header("Authorization"));
  if (!LooksLikeBearerToken(token)) {
    RefuseBearer(request, response, "a bearer token is required");
    return std::nullopt;
  }
  const std::string tokenHash = Sha256Hex(token);
  if (!tokenLimiter_.Allow(tokenHash, nowMicros)) {
    Refuse(response, ServiceStatus::TimeoutError, "too many requests, slow down", "rate-token");
    return std::nullopt;
  }
  const std::optional<std::optional<int64_t>> found = storage_.PlayerOfToken(tokenHash, Now());
  // A storage that failed says nothing about the token: the caller is told to
  // try again, and his address is not charged a failed check.
  if (!found) {
    StorageFailed(response);
    return std::nullopt;
  }
  const std::optional<int64_t> player = *found;
  if (!player) {
    RefuseBearer(request, response, "unknown or expired token");
    return std::nullopt;
  }
  if (!playerLimiter_.Allow(std::to_string(*player), nowMicros) ||
      !signedInAddressLimiter_.Allow(request.remoteAddress, nowMicros)) {
    Refuse(response, ServiceStatus::TimeoutError, "too many requests, slow down", "rate-player-or-address");
    return std::nullopt;
  }
  if (pathNamesPlayer) {
    int64_t pathPlayer = -1;
    const std::string text = request.matches.size() > 1 ? request.matches[1] : std::string();
    std::from_chars(text.data(), text.data() + text.size(), pathPlayer);
    if (pathPlayer != *player) {
      Refuse(response, ServiceStatus::AuthenticationError, "not your data", "another-players-data");
      response.status = 403;
      return std::nullopt;
    }
  }
  return player;
}

void ServicesServer::RefuseBearer(const Request& request, Response& response, const std::string& why) {
  failedBearerLimiter_.Allow(request.remoteAddress, NowMicros());
  Refuse(response, ServiceStatus::AuthenticationError, why, "bad-token");
}

void ServicesServer::Answer(Response& response, ServiceStatus status, nlohmann::json body) {
  body["status"] = ToString(status);
  response.status = HttpCodeOf(status);
  response.SetContent(body.dump(), "application/json");
}

void ServicesServer::Refuse(Response& response, ServiceStatus status, const std::string& why, const char* reason) {
  metrics_.CountRefusal(reason ? reason : ToString(status));
  Answer(response, status, nlohmann::json{{"error", why}});
}

void ServicesServer::StorageFailed(Response& response) {
  metrics_.CountStorageError();
  Answer(response, ServiceStatus::InternalError, nlohmann::json{{"error", "storage failed"}});
}

}  // namespace services

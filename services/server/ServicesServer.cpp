// Start, stop, routing, authorisation and the shared answer forms.
#include "services/server/ServicesServer.h"

#include <httplib.h>

#include <charconv>
#include <chrono>

#include "engine/core/Log.h"
#include "services/protocol/ApiPaths.h"
#include "services/protocol/InputLimits.h"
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
      addressLimiter_(config_.requestsPerSecondPerAddress, config_.requestBurstPerAddress) {}

ServicesServer::~ServicesServer() { Stop(); }

int64_t ServicesServer::NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool ServicesServer::Start(const std::filesystem::path& certificateFile, const std::filesystem::path& privateKeyFile,
                           std::string& error) {
  server_ = std::make_unique<httplib::SSLServer>(certificateFile.c_str(), privateKeyFile.c_str());
  if (!server_->is_valid()) {
    error = "cannot load the certificate " + certificateFile.string() + " and key " + privateKeyFile.string();
    return false;
  }
  const int threads = config_.threads;
  server_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  server_->set_payload_max_length(limits::kMaxBodyBytes);
  server_->set_read_timeout(config_.readTimeoutSeconds, 0);
  server_->set_write_timeout(config_.readTimeoutSeconds, 0);
  server_->set_keep_alive_max_count(1000);
  server_->set_tcp_nodelay(true);  // small answers go out at once, not after a delayed acknowledgement
  if (config_.logRequests) {
    server_->set_logger([this](const Request& request, const Response& response) { LogRequest(request, response); });
  }
  RegisterRoutes();
  port_ = config_.port == 0 ? server_->bind_to_any_port(config_.address.c_str())
                            : (server_->bind_to_port(config_.address.c_str(), config_.port) ? config_.port : -1);
  if (port_ <= 0) {
    error = "cannot listen on " + config_.address + ":" + std::to_string(config_.port);
    return false;
  }
  listener_ = std::thread([this] { server_->listen_after_bind(); });
  // Serving has begun once the listening loop runs; a loop that ended at once
  // (the socket failed) never reports running.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server_->is_running()) {
    if (std::chrono::steady_clock::now() > giveUp) {
      Stop();
      error = "the listening loop did not start on " + config_.address + ":" + std::to_string(port_);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void ServicesServer::Stop() {
  if (server_) server_->stop();
  if (listener_.joinable()) listener_.join();
}

bool ServicesServer::running() const { return server_ && server_->is_running(); }

void ServicesServer::RegisterRoutes() {
  server_->Get(paths::kHealth, [](const Request&, Response& response) {
    response.set_content(R"({"status":"Success"})", "application/json");
  });
  server_->Get(paths::kServerTime, [this](const Request& request, Response& response) {
    if (!AllowAddress(request, response)) return;
    response.set_content(nlohmann::json{{"success", true}, {"time", Now()}}.dump(), "application/json");
  });
  RegisterGameRoutes();
  RegisterScoreRoutes();
  RegisterAdRoutes();
  server_->set_error_handler([](const Request&, Response& response) {
    if (!response.body.empty()) return;
    const ServiceStatus status = response.status == 429   ? ServiceStatus::TimeoutError
                                 : response.status >= 500 ? ServiceStatus::InternalError
                                                          : ServiceStatus::BadInputError;
    response.set_content(
        nlohmann::json{{"status", ToString(status)}, {"error", "HTTP " + std::to_string(response.status)}}.dump(),
        "application/json");
  });
  server_->set_exception_handler([](const Request&, Response& response, std::exception_ptr) {
    Refuse(response, ServiceStatus::InternalError, "internal error");
  });
}

// One structured line per request; the path names the player and the object but
// never a token (tokens travel only in a header, which is not logged).
void ServicesServer::LogRequest(const Request& request, const Response& response) const {
  engine::Log::Info("vantorq-services: request method=" + request.method + " path=" + request.path +
                    " status=" + std::to_string(response.status) + " from=" + request.remote_addr);
}

bool ServicesServer::AllowAddress(const Request& request, Response& response) {
  if (addressLimiter_.Allow(request.remote_addr, NowMicros())) return true;
  Refuse(response, ServiceStatus::TimeoutError, "too many requests, slow down");
  return false;
}

std::optional<int64_t> ServicesServer::Authorize(const Request& request, Response& response, bool pathNamesPlayer) {
  const std::string header = request.get_header_value("Authorization");
  constexpr std::string_view kBearer = "Bearer ";
  const std::string token = header.starts_with(kBearer) ? header.substr(kBearer.size()) : std::string();
  if (!LooksLikeBearerToken(token)) {
    Refuse(response, ServiceStatus::AuthenticationError, "a bearer token is required");
    return std::nullopt;
  }
  const std::string tokenHash = Sha256Hex(token);
  if (!tokenLimiter_.Allow(tokenHash, NowMicros())) {
    Refuse(response, ServiceStatus::TimeoutError, "too many requests, slow down");
    return std::nullopt;
  }
  const std::optional<int64_t> player = storage_.PlayerOfToken(tokenHash, Now());
  if (!player) {
    Refuse(response, ServiceStatus::AuthenticationError, "unknown or expired token");
    return std::nullopt;
  }
  if (pathNamesPlayer) {
    int64_t pathPlayer = -1;
    const std::string text = request.matches.size() > 1 ? request.matches[1].str() : std::string();
    std::from_chars(text.data(), text.data() + text.size(), pathPlayer);
    if (pathPlayer != *player) {
      Refuse(response, ServiceStatus::AuthenticationError, "not your data");
      response.status = 403;
      return std::nullopt;
    }
  }
  return player;
}

void ServicesServer::Answer(Response& response, ServiceStatus status, nlohmann::json body) {
  body["status"] = ToString(status);
  response.status = HttpCodeOf(status);
  response.set_content(body.dump(), "application/json");
}

void ServicesServer::Refuse(Response& response, ServiceStatus status, const std::string& why) {
  Answer(response, status, nlohmann::json{{"error", why}});
}

}  // namespace services

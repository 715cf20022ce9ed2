// House advertisements: an offer per ad unit, and the events the client reports.
#include "engine/core/Log.h"
#include "services/protocol/JsonBody.h"
#include "services/server/ServicesServer.h"

namespace services {

namespace {
constexpr const char* kAdPath = R"(/api/v1/ads/([A-Za-z0-9_.\-]{1,64}))";
constexpr const char* kAdEventPath = R"(/api/v1/ads/([A-Za-z0-9_.\-]{1,64})/events)";
constexpr const char* kAdEvents[] = {"impression", "clicked", "opened", "closed", "failed-to-open", "reward"};
}  // namespace

void ServicesServer::RegisterAdRoutes() {
  server_->Route("GET", kAdPath, [this](const Request& q, Response& r) { HandleAd(q, r); });
  server_->Route("POST", kAdEventPath, [this](const Request& q, Response& r) { HandleAdEvent(q, r); });
}

void ServicesServer::HandleAd(const Request& request, Response& response) {
  if (!AllowAddress(request, response)) return;
  const std::string unit = request.matches[1];
  const auto kind = config_.adUnits.find(unit);
  if (kind == config_.adUnits.end()) return Refuse(response, ServiceStatus::BadInputError, "unknown ad unit " + unit);
  const std::optional<HouseAdOffer> offer = ads_.Next(kind->second);
  if (!offer) return Refuse(response, ServiceStatus::BadInputError, "no fill");
  Answer(response, ServiceStatus::Success,
         {{"ad", nlohmann::json::parse(offer->ToJson())},
          {"responseInfo", "house ad " + offer->id + " for unit " + unit + " from vantorq-services"}});
}

void ServicesServer::HandleAdEvent(const Request& request, Response& response) {
  if (!AllowAddress(request, response)) return;
  std::string why;
  const std::optional<JsonBody> body = JsonBody::Parse(request.body, why);
  const std::optional<std::string> event = body ? body->String("event", 32, why) : std::nullopt;
  if (!event) return Refuse(response, ServiceStatus::BadInputError, why);
  if (std::find(std::begin(kAdEvents), std::end(kAdEvents), *event) == std::end(kAdEvents))
    return Refuse(response, ServiceStatus::BadInputError, "unknown ad event");
  engine::Log::Info("vantorq-services: ad-event ad=" + request.matches[1] + " event=" + *event);
  Answer(response, ServiceStatus::Success);
}

}  // namespace services

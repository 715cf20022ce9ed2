// The time request.
#include "lobby/ServerTime.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "profile/DeviceClock.h"
#include "profile/GameController.h"
#include "services/client/HttpsWorker.h"
#include "services/protocol/ApiPaths.h"

void ServerTime::GetServerTime(services::HttpsWorker& worker) {
  worker.Send({"GET", services::paths::kServerTime, "", ""}, [](const services::HttpResult& result) {
    const Outcome outcome = FromAnswer(result, DeviceClock::UnixSecondsNow());
    GameController::Instance().dateNow = outcome.dateNow;
    if (!outcome.logLine.empty()) engine::Log::Info(outcome.logLine);
  });
}

ServerTime::Outcome ServerTime::FromAnswer(const services::HttpResult& result, int64_t deviceUnixSeconds) {
  const DateTime deviceUtc = DateTime::FromUnixSeconds(deviceUnixSeconds);
  // A transfer that failed, an HTTP error included, falls back without a word.
  if (!result.transferred || result.statusCode < 200 || result.statusCode >= 300) return {deviceUtc, ""};
  const nlohmann::json body = nlohmann::json::parse(result.body, nullptr, /*allow_exceptions=*/false);
  const bool readable = body.is_object() && body.contains("success") && body["success"].is_boolean();
  const bool success =
      readable && body["success"].get<bool>() && body.contains("time") && body["time"].is_number_integer();
  if (success) {
    const DateTime dateNow = DeviceClock::LocalFromUnixSeconds(body["time"].get<int64_t>());
    return {dateNow, "dateNow succes" + dateNow.ToText()};
  }
  return {deviceUtc, "dateNow not succes" + deviceUtc.ToText()};
}

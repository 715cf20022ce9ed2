// An answer of vantorq-services read on the client: its status and JSON body.
// A transfer that failed is an InternalError (a TimeoutError when it timed out);
// a body that does not read is an InternalError too.
#pragma once

#include <nlohmann/json.hpp>

#include "services/client/HttpResult.h"
#include "services/protocol/ServiceStatus.h"

namespace services {

struct ServiceAnswer {
  ServiceStatus status = ServiceStatus::InternalError;
  nlohmann::json body = nlohmann::json::object();
  std::string error;  // the service's or the transfer's reason, for the log

  static ServiceAnswer From(const HttpResult& result) {
    ServiceAnswer answer;
    if (!result.transferred) {
      answer.status = result.timedOut ? ServiceStatus::TimeoutError : ServiceStatus::InternalError;
      answer.error = result.error;
      return answer;
    }
    answer.body = nlohmann::json::parse(result.body, nullptr, /*allow_exceptions=*/false);
    const auto status = answer.body.is_object() ? answer.body.find("status") : answer.body.end();
    if (!answer.body.is_object() || status == answer.body.end() || !status->is_string()) {
      answer.body = nlohmann::json::object();
      answer.error = "unreadable answer (HTTP " + std::to_string(result.statusCode) + ")";
      return answer;
    }
    answer.status = ServiceStatusFromString(status->get<std::string>()).value_or(ServiceStatus::InternalError);
    answer.error = answer.Text("error");
    return answer;
  }
  bool ok() const { return status == ServiceStatus::Success; }
  int64_t Int(const char* key, int64_t fallback = 0) const {
    const auto it = body.find(key);
    return it != body.end() && it->is_number_integer() ? it->get<int64_t>() : fallback;
  }
  std::string Text(const char* key) const {
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
  }
};

}  // namespace services

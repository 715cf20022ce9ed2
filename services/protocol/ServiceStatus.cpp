// Names and HTTP codes of the service statuses.
#include "services/protocol/ServiceStatus.h"

namespace services {

namespace {
struct StatusRow {
  ServiceStatus status;
  const char* name;
  int httpCode;
};
constexpr StatusRow kRows[] = {{ServiceStatus::Success, "Success", 200},
                               {ServiceStatus::TimeoutError, "TimeoutError", 429},
                               {ServiceStatus::InternalError, "InternalError", 500},
                               {ServiceStatus::AuthenticationError, "AuthenticationError", 401},
                               {ServiceStatus::BadInputError, "BadInputError", 400}};
}  // namespace

const char* ToString(ServiceStatus status) {
  for (const StatusRow& row : kRows) {
    if (row.status == status) return row.name;
  }
  return "InternalError";
}

std::optional<ServiceStatus> ServiceStatusFromString(std::string_view text) {
  for (const StatusRow& row : kRows) {
    if (text == row.name) return row.status;
  }
  return std::nullopt;
}

int HttpCodeOf(ServiceStatus status) {
  for (const StatusRow& row : kRows) {
    if (row.status == status) return row.httpCode;
  }
  return 500;
}

}  // namespace services

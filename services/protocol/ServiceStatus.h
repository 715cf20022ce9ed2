// The status of a games-service call, as both ends name it on the wire and in logs.
#pragma once

#include <optional>
#include <string_view>

namespace services {

enum class ServiceStatus {
  Success,              // the call did what it asked
  TimeoutError,         // the service did not answer in time, or asked the caller to slow down
  InternalError,        // the service failed (storage, unreachable, malformed answer)
  AuthenticationError,  // no valid token, an expired one, or another player's data
  BadInputError,        // the request broke a limit or named something that does not exist
};

const char* ToString(ServiceStatus status);
std::optional<ServiceStatus> ServiceStatusFromString(std::string_view text);
// The HTTP status code the server answers with for a status.
int HttpCodeOf(ServiceStatus status);

}  // namespace services

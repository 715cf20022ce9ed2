// Achievement report bodies.
#include "services/protocol/AchievementRequest.h"

#include "services/protocol/InputLimits.h"
#include "services/protocol/JsonBody.h"

namespace services {

const char* ToString(AchievementRequest::Action action) {
  switch (action) {
    case AchievementRequest::Action::Reveal: return "reveal";
    case AchievementRequest::Action::Unlock: return "unlock";
    case AchievementRequest::Action::Increment: return "increment";
  }
  return "unlock";
}

std::string AchievementRequest::Encode() const {
  nlohmann::json body{{"action", ToString(action)}};
  if (action == Action::Increment) body["steps"] = steps;
  return body.dump();
}

std::optional<AchievementRequest> AchievementRequest::Decode(std::string_view body, std::string& error) {
  const std::optional<JsonBody> json = JsonBody::Parse(body, error);
  if (!json) return std::nullopt;
  const auto action = json->String("action", 16, error);
  if (!action) return std::nullopt;
  AchievementRequest request;
  if (*action == "reveal") {
    request.action = Action::Reveal;
  } else if (*action == "unlock") {
    request.action = Action::Unlock;
  } else if (*action == "increment") {
    request.action = Action::Increment;
    const auto steps = json->Integer("steps", 1, limits::kMaxIncrementSteps, error);
    if (!steps) return std::nullopt;
    request.steps = static_cast<int>(*steps);
  } else {
    error = "unknown action";
    return std::nullopt;
  }
  return request;
}

}  // namespace services

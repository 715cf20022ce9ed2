// Body of an achievement report: reveal it, unlock it, or add steps to it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

struct AchievementRequest {
  enum class Action { Reveal, Unlock, Increment };
  Action action = Action::Unlock;
  int steps = 0;  // Increment only: 1 to limits::kMaxIncrementSteps

  std::string Encode() const;
  static std::optional<AchievementRequest> Decode(std::string_view body, std::string& error);
};

const char* ToString(AchievementRequest::Action action);

}  // namespace services

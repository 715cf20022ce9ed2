// Body of a leaderboard post: one score.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace services {

struct ScoreRequest {
  int64_t score = 0;  // 0 to limits::kMaxScore

  std::string Encode() const;
  static std::optional<ScoreRequest> Decode(std::string_view body, std::string& error);
};

}  // namespace services

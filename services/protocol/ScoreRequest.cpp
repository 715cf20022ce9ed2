// Leaderboard post bodies.
#include "services/protocol/ScoreRequest.h"

#include "services/protocol/InputLimits.h"
#include "services/protocol/JsonBody.h"

namespace services {

std::string ScoreRequest::Encode() const { return nlohmann::json{{"score", score}}.dump(); }

std::optional<ScoreRequest> ScoreRequest::Decode(std::string_view body, std::string& error) {
  const std::optional<JsonBody> json = JsonBody::Parse(body, error);
  if (!json) return std::nullopt;
  const auto score = json->Integer("score", 0, limits::kMaxScore, error);
  if (!score) return std::nullopt;
  return ScoreRequest{*score};
}

}  // namespace services

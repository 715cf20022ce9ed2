// Leaderboards: post a score (the best is kept), the top list with the caller's own row.
#include <charconv>

#include "services/protocol/InputLimits.h"
#include "services/protocol/ScoreRequest.h"
#include "services/server/ServicesServer.h"

namespace services {

namespace {
constexpr const char* kPlayerScorePath = R"(/api/v1/players/(\d{1,18})/leaderboards/([A-Za-z0-9_.\-]{1,64}))";
constexpr const char* kTopPath = R"(/api/v1/leaderboards/([A-Za-z0-9_.\-]{1,64}))";

nlohmann::json EntryJson(const LeaderboardEntry& entry) {
  return {{"rank", entry.rank}, {"playerId", entry.playerId}, {"playerName", entry.playerName}, {"score", entry.score}};
}
}  // namespace

void ServicesServer::RegisterScoreRoutes() {
  server_->Route("POST", kPlayerScorePath, [this](const Request& q, Response& r) { HandlePostScore(q, r); });
  server_->Route("GET", kTopPath, [this](const Request& q, Response& r) { HandleTopScores(q, r); });
}

void ServicesServer::HandlePostScore(const Request& request, Response& response) {
  const std::optional<int64_t> player = Authorize(request, response, true);
  if (!player) return;
  std::string why;
  const std::optional<ScoreRequest> post = ScoreRequest::Decode(request.body, why);
  if (!post) return Refuse(response, ServiceStatus::BadInputError, why);
  const std::string board = request.matches[2];
  if (config_.leaderboards && !config_.leaderboards->contains(board))
    return Refuse(response, ServiceStatus::BadInputError, "no leaderboard " + board + "; the score was not recorded");
  if (board == config_.creditedLeaderboard) {
    // The room server's reports are the authority here: the client may post what
    // they credited (and the daily chest's share), never more.
    const std::optional<int64_t> credited = storage_.CreditedPoints(*player);
    if (!credited) return StorageFailed(response);
    if (post->score > *credited + config_.dailyBonusAllowance)
      return Refuse(response, ServiceStatus::BadInputError,
                    "score " + std::to_string(post->score) + " is more than the " + std::to_string(*credited) +
                        " leader points your reported rounds earned; the score was not recorded");
  }
  const std::optional<ScoreOutcome> outcome = storage_.PostScore(*player, board, post->score, Now());
  if (!outcome) return StorageFailed(response);
  Answer(response, ServiceStatus::Success,
         {{"best", outcome->best}, {"rank", outcome->rank}, {"improved", outcome->improved}});
}

void ServicesServer::HandleTopScores(const Request& request, Response& response) {
  const std::optional<int64_t> player = Authorize(request, response, false);
  if (!player) return;
  int top = 10;
  if (request.HasQuery("top")) {
    const std::string text = request.Query("top");
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), top);
    if (error != std::errc() || end != text.data() + text.size() || top < 1 || top > limits::kMaxLeaderboardTop)
      return Refuse(response, ServiceStatus::BadInputError,
                    "top must be 1 to " + std::to_string(limits::kMaxLeaderboardTop));
  }
  const std::string board = request.matches[1];
  const auto entries = storage_.TopScores(board, top);
  const auto own = entries ? storage_.RankOf(*player, board) : std::nullopt;
  if (!entries || !own) return StorageFailed(response);
  nlohmann::json list = nlohmann::json::array();
  for (const LeaderboardEntry& entry : *entries) list.push_back(EntryJson(entry));
  nlohmann::json body{{"board", board}, {"entries", list}};
  body["own"] = own->has_value() ? EntryJson(**own) : nlohmann::json(nullptr);
  Answer(response, ServiceStatus::Success, std::move(body));
}

}  // namespace services

// Round results as report bodies for vantorq-services, and their answers logged.
#include "ServicesRoundReporter.h"

#include <charconv>

#include "engine/core/Log.h"
#include "services/protocol/ApiPaths.h"
#include "services/protocol/RoundReport.h"

namespace {
// Reports waiting beyond this are dropped (the services are down or slow): the
// shards never wait for them, and memory stays bounded.
constexpr int kMaxOutstandingReports = 1000;

std::string EscapeForLog(const std::string& text) {
  std::string out;
  for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == '"') ? '?' : c;
  return out;
}
}  // namespace

ServicesRoundReporter::ServicesRoundReporter(services::HttpsEndpoint endpoint, std::string roomServerKey)
    : worker_(std::move(endpoint)), key_(std::move(roomServerKey)) {}

void ServicesRoundReporter::Report(const net::RoundResult& result) {
  services::RoundReport report{result.room, result.gameMode, {}};
  for (const net::PlayerRoundResult& player : result.players) {
    int64_t id = 0;
    const char* end = player.playerId.data() + player.playerId.size();
    const auto [stop, error] = std::from_chars(player.playerId.data(), end, id);
    // A member's id that is no number names no player of the services.
    if (error != std::errc() || stop != end || id <= 0) continue;
    report.players.push_back({id, player.kills, player.won});
  }
  if (report.players.empty()) return;
  const std::string room = EscapeForLog(result.room);
  if (worker_.outstanding() >= kMaxOutstandingReports) {
    engine::Log::Warning("room-server: round report of room \"" + room + "\" dropped: the services are behind");
    return;
  }
  worker_.Send({"POST", services::paths::kRoundReports, report.Encode(), key_},
               [room, players = report.players.size()](const services::HttpResult& answer) {
                 if (answer.transferred && answer.statusCode == 200) {
                   engine::Log::Info("room-server: round of room \"" + room + "\" reported for " +
                                     std::to_string(players) + " player(s)");
                 } else {
                   engine::Log::Warning("room-server: round report of room \"" + room + "\" failed: " +
                                        (answer.transferred ? "status " + std::to_string(answer.statusCode) + " " +
                                                                  answer.body.substr(0, 200)
                                                            : answer.error));
                 }
               });
}

// The room server's reports of finished rounds, which credit the players' leader
// points. Only the holder of the room server's key may report: a game client has
// no such key, so nothing it sends here credits anything.
#include <openssl/crypto.h>

#include "engine/core/Log.h"
#include "services/protocol/ApiPaths.h"
#include "services/protocol/RoundReport.h"
#include "services/server/LogText.h"
#include "services/server/Secrets.h"
#include "services/server/ServicesServer.h"

namespace services {

void ServicesServer::RegisterRoundRoutes() {
  server_->Route("POST", paths::kRoundReports, [this](const Request& q, Response& r) { HandleRoundReport(q, r); });
}

// The bearer must be the configured key; its hash is compared in constant time.
// Failed checks spend the address's allowance like a guessed token.
bool ServicesServer::IsRoomServer(const Request& request, Response& response) {
  if (!failedBearerLimiter_.HasAllowance(request.remoteAddress, NowMicros())) {
    Refuse(response, ServiceStatus::TimeoutError, "too many failed token checks from this address, slow down");
    return false;
  }
  if (config_.roomServerKeyHash.empty()) {
    RefuseBearer(request, response, "round reports are not taken here: no room server key is configured");
    return false;
  }
  const std::string key = BearerTokenOf(request.Header("Authorization"));
  const std::string hash = Sha256Hex(key);
  if (key.empty() || hash.size() != config_.roomServerKeyHash.size() ||
      CRYPTO_memcmp(hash.data(), config_.roomServerKeyHash.data(), hash.size()) != 0) {
    RefuseBearer(request, response, "round reports need the room server's key");
    return false;
  }
  return true;
}

void ServicesServer::HandleRoundReport(const Request& request, Response& response) {
  if (!IsRoomServer(request, response)) return;
  std::string why;
  const std::optional<RoundReport> report = RoundReport::Decode(request.body, config_.maxKillsPerReportedRound, why);
  if (!report) return Refuse(response, ServiceStatus::BadInputError, why);
  nlohmann::json credits = nlohmann::json::array();
  for (const RoundReport::Player& player : report->players) {
    const std::optional<RoundCredit> credit =
        storage_.CreditRound(player.playerId, player.kills, player.won, config_.creditedLeaderboard, Now());
    if (!credit) return StorageFailed(response);
    // A player the services do not know (a made-up id) is named and skipped.
    credits.push_back({{"playerId", player.playerId},
                       {"known", credit->knownPlayer},
                       {"points", credit->points},
                       {"credited", credit->credited}});
  }
  engine::Log::Info("vantorq-services: round reported room=" + EscapedForLog(report->room) +
                    " players=" + std::to_string(report->players.size()));
  Answer(response, ServiceStatus::Success, {{"credits", credits}});
}

}  // namespace services

// Sign-in, saved games and achievements.
#include "engine/core/Log.h"
#include "services/protocol/AchievementRequest.h"
#include "services/protocol/ApiPaths.h"
#include "services/protocol/Base64.h"
#include "services/protocol/CommitRequest.h"
#include "services/protocol/InputLimits.h"
#include "services/protocol/SignInRequest.h"
#include "services/server/Secrets.h"
#include "services/server/ServicesServer.h"

namespace services {

namespace {
// Player paths: group 1 the player, group 2 the object's name.
constexpr const char* kSavedGamePath = R"(/api/v1/players/(\d{1,18})/saves/([A-Za-z0-9_.\-]{1,64}))";
constexpr const char* kAchievementsPath = R"(/api/v1/players/(\d{1,18})/achievements)";
constexpr const char* kAchievementPath = R"(/api/v1/players/(\d{1,18})/achievements/([A-Za-z0-9_.\-]{1,64}))";

nlohmann::json GameMetadata(const SavedGameRecord& game) {
  return {{"name", game.name},
          {"version", game.version},
          {"description", game.description},
          {"playedTimeSeconds", game.playedTimeSeconds},
          {"updatedAt", game.updatedAtUnix}};
}

std::string NameOf(const HttpRequest& request) { return request.matches[2]; }
}  // namespace

void ServicesServer::RegisterGameRoutes() {
  server_->Route("POST", paths::kSignIn, [this](const Request& q, Response& r) { HandleSignIn(q, r); });
  server_->Route("POST", paths::kSignOut, [this](const Request& q, Response& r) { HandleSignOut(q, r); });
  server_->Route("POST", std::string(kSavedGamePath) + "/open",
                 [this](const Request& q, Response& r) { HandleOpen(q, r); });
  server_->Route("GET", kSavedGamePath, [this](const Request& q, Response& r) { HandleRead(q, r); });
  server_->Route("POST", std::string(kSavedGamePath) + "/commit",
                 [this](const Request& q, Response& r) { HandleCommit(q, r); });
  server_->Route("GET", kAchievementsPath, [this](const Request& q, Response& r) { HandleAchievementList(q, r); });
  server_->Route("POST", kAchievementPath, [this](const Request& q, Response& r) { HandleAchievement(q, r); });
}

// A device that has signed in before is limited per device key only, so a flood
// of new players from its address never locks it out; a new device is limited
// per address, in requests and in new players per hour.
void ServicesServer::HandleSignIn(const Request& request, Response& response) {
  std::string why;
  const std::optional<SignInRequest> signIn = SignInRequest::Decode(request.body, why);
  if (!signIn) {
    if (!AllowAddress(request, response)) return;
    return Refuse(response, ServiceStatus::BadInputError, why);
  }
  const std::string deviceKeyHash = Sha256Hex(signIn->deviceKey);
  const std::optional<bool> known = storage_.IsKnownDevice(deviceKeyHash);
  if (!known) return StorageFailed(response);
  const int64_t nowMicros = NowMicros();
  if (*known) {
    if (!deviceSignInLimiter_.Allow(deviceKeyHash, nowMicros))
      return Refuse(response, ServiceStatus::TimeoutError, "too many sign-ins of this device, slow down",
                    "rate-device-sign-ins");
  } else {
    if (!AllowAddress(request, response)) return;
    if (!newPlayerLimiter_.Allow(request.remoteAddress, nowMicros)) {
      engine::Log::Warning("vantorq-services: new-player limit from=" + request.remoteAddress);
      return Refuse(response, ServiceStatus::TimeoutError, "too many new players from this address, try again later",
                    "rate-new-players");
    }
  }
  const std::optional<std::string> token = NewBearerToken();
  if (!token) return Refuse(response, ServiceStatus::InternalError, "no token could be made");
  const int64_t now = Now();
  const int64_t expiresAt = now + config_.tokenLifetimeSeconds;
  const std::optional<PlayerRecord> player =
      storage_.SignIn(deviceKeyHash, signIn->playerName, Sha256Hex(*token), expiresAt, now, config_.maxTokensPerDevice);
  if (!player) return StorageFailed(response);
  engine::Log::Info("vantorq-services: sign-in player=" + std::to_string(player->id) +
                    (player->created ? " new=true" : " new=false"));
  Answer(response, ServiceStatus::Success,
         {{"playerId", player->id}, {"playerName", player->name}, {"token", *token}, {"expiresAt", expiresAt}});
}

void ServicesServer::HandleSignOut(const Request& request, Response& response) {
  const std::optional<int64_t> player = Authorize(request, response, false);
  if (!player) return;
  const std::optional<bool> revoked = storage_.RevokeToken(Sha256Hex(BearerTokenOf(request.Header("Authorization"))));
  if (!revoked) return StorageFailed(response);
  engine::Log::Info("vantorq-services: sign-out player=" + std::to_string(*player));
  Answer(response, ServiceStatus::Success, {{"revoked", *revoked}});
}

void ServicesServer::HandleOpen(const Request& request, Response& response) {
  const std::optional<int64_t> player = Authorize(request, response, true);
  if (!player) return;
  const std::optional<CommitOutcome> opened = storage_.OpenSavedGame(*player, NameOf(request), Quota(), Now());
  if (!opened) return StorageFailed(response);
  if (opened->result == CommitOutcome::Result::OverNameQuota) return RefuseNameQuota(*player, response);
  Answer(response, ServiceStatus::Success, {{"game", GameMetadata(opened->current)}});
}

void ServicesServer::HandleRead(const Request& request, Response& response) {
  const std::optional<int64_t> player = Authorize(request, response, true);
  if (!player) return;
  const std::optional<SavedGameRecord> game = storage_.ReadSavedGame(*player, NameOf(request));
  if (!game) return Refuse(response, ServiceStatus::BadInputError, "no such saved game; open it first");
  Answer(response, ServiceStatus::Success, {{"game", GameMetadata(*game)}, {"data", EncodeBase64(game->data)}});
}

void ServicesServer::HandleCommit(const Request& request, Response& response) {
  const std::optional<int64_t> player = Authorize(request, response, true);
  if (!player) return;
  std::string why;
  const std::optional<CommitRequest> commit = CommitRequest::Decode(request.body, why);
  if (!commit) return Refuse(response, ServiceStatus::BadInputError, why);
  if (commit->data.size() > static_cast<size_t>(config_.maxSavedGameBytes)) {
    return Answer(response, ServiceStatus::BadInputError,
                  {{"error", "the saved game is larger than the quota of " + std::to_string(config_.maxSavedGameBytes) +
                                 " bytes; nothing was stored"},
                   {"quota", "savedGameBytes"}});
  }
  const std::string name = NameOf(request);
  const std::optional<CommitOutcome> outcome =
      storage_.CommitSavedGame(*player, name, commit->baseVersion, commit->description, commit->playedTimeSeconds,
                               commit->data, Quota(), Now(), commit->replacesDamaged);
  if (!outcome) return StorageFailed(response);
  if (outcome->result == CommitOutcome::Result::OverNameQuota) return RefuseNameQuota(*player, response);
  if (outcome->result == CommitOutcome::Result::BadBaseVersion)
    return Refuse(response, ServiceStatus::BadInputError, "the saved game never had that version");
  if (outcome->result != CommitOutcome::Result::Written) {
    engine::Log::Info("vantorq-services: saved-game-conflict player=" + std::to_string(*player) + " name=" + name +
                      " base=" + std::to_string(commit->baseVersion) + " resolution=" + ToString(outcome->result));
  }
  Answer(response, ServiceStatus::Success,
         {{"resolution", ToString(outcome->result)}, {"game", GameMetadata(outcome->current)}});
}

SavedGameQuota ServicesServer::Quota() const {
  return {config_.maxSavedGamesPerPlayer, config_.maxArchivedVersionsPerGame};
}

void ServicesServer::RefuseNameQuota(int64_t player, Response& response) {
  engine::Log::Info("vantorq-services: saved-game-quota player=" + std::to_string(player));
  Answer(response, ServiceStatus::BadInputError,
         {{"error", "a player keeps at most " + std::to_string(config_.maxSavedGamesPerPlayer) +
                        " saved games; nothing was stored"},
          {"quota", "savedGames"}});
}

void ServicesServer::HandleAchievement(const Request& request, Response& response) {
  const std::optional<int64_t> player = Authorize(request, response, true);
  if (!player) return;
  std::string why;
  const std::optional<AchievementRequest> report = AchievementRequest::Decode(request.body, why);
  if (!report) return Refuse(response, ServiceStatus::BadInputError, why);
  if (config_.achievements && !config_.achievements->contains(NameOf(request)))
    return Refuse(response, ServiceStatus::BadInputError, "no achievement " + NameOf(request) + " in the game");
  const auto change = report->action == AchievementRequest::Action::Reveal   ? Storage::AchievementChange::Reveal
                      : report->action == AchievementRequest::Action::Unlock ? Storage::AchievementChange::Unlock
                                                                             : Storage::AchievementChange::Increment;
  const std::optional<AchievementRecord> record =
      storage_.UpdateAchievement(*player, NameOf(request), change, report->steps, Now());
  if (!record) return StorageFailed(response);
  Answer(
      response, ServiceStatus::Success,
      {{"id", record->id}, {"state", ToString(record->state)}, {"steps", record->steps}, {"changed", record->changed}});
}

void ServicesServer::HandleAchievementList(const Request& request, Response& response) {
  const std::optional<int64_t> player = Authorize(request, response, true);
  if (!player) return;
  const auto records = storage_.Achievements(*player);
  if (!records) return StorageFailed(response);
  nlohmann::json list = nlohmann::json::array();
  for (const AchievementRecord& record : *records) {
    list.push_back({{"id", record.id}, {"state", ToString(record.state)}, {"steps", record.steps}});
  }
  Answer(response, ServiceStatus::Success, {{"achievements", list}});
}

}  // namespace services

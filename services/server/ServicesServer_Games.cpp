// Sign-in, saved games and achievements.
#include <httplib.h>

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

std::string NameOf(const httplib::Request& request) { return request.matches[2].str(); }
}  // namespace

void ServicesServer::RegisterGameRoutes() {
  server_->Post(paths::kSignIn, [this](const Request& q, Response& r) { HandleSignIn(q, r); });
  server_->Post(std::string(kSavedGamePath) + "/open", [this](const Request& q, Response& r) { HandleOpen(q, r); });
  server_->Get(kSavedGamePath, [this](const Request& q, Response& r) { HandleRead(q, r); });
  server_->Post(std::string(kSavedGamePath) + "/commit", [this](const Request& q, Response& r) { HandleCommit(q, r); });
  server_->Get(kAchievementsPath, [this](const Request& q, Response& r) { HandleAchievementList(q, r); });
  server_->Post(kAchievementPath, [this](const Request& q, Response& r) { HandleAchievement(q, r); });
}

void ServicesServer::HandleSignIn(const Request& request, Response& response) {
  if (!AllowAddress(request, response)) return;
  std::string why;
  const std::optional<SignInRequest> signIn = SignInRequest::Decode(request.body, why);
  if (!signIn) return Refuse(response, ServiceStatus::BadInputError, why);
  const std::optional<std::string> token = NewBearerToken();
  if (!token) return Refuse(response, ServiceStatus::InternalError, "no token could be made");
  const int64_t now = Now();
  const int64_t expiresAt = now + config_.tokenLifetimeSeconds;
  const std::optional<PlayerRecord> player =
      storage_.SignIn(Sha256Hex(signIn->deviceKey), signIn->playerName, Sha256Hex(*token), expiresAt, now);
  if (!player) return Refuse(response, ServiceStatus::InternalError, "storage failed");
  engine::Log::Info("vantorq-services: sign-in player=" + std::to_string(player->id) +
                    (player->created ? " new=true" : " new=false"));
  Answer(response, ServiceStatus::Success,
         {{"playerId", player->id}, {"playerName", player->name}, {"token", *token}, {"expiresAt", expiresAt}});
}

void ServicesServer::HandleOpen(const Request& request, Response& response) {
  const std::optional<int64_t> player = Authorize(request, response, true);
  if (!player) return;
  const std::optional<SavedGameRecord> game = storage_.OpenSavedGame(*player, NameOf(request), Now());
  if (!game) return Refuse(response, ServiceStatus::InternalError, "storage failed");
  Answer(response, ServiceStatus::Success, {{"game", GameMetadata(*game)}});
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
  const std::string name = NameOf(request);
  const std::optional<CommitOutcome> outcome =
      storage_.CommitSavedGame(*player, name, commit->baseVersion, commit->description, commit->playedTimeSeconds,
                               commit->data, Now(), commit->replacesDamaged);
  if (!outcome) return Refuse(response, ServiceStatus::InternalError, "storage failed");
  if (outcome->result == CommitOutcome::Result::BadBaseVersion)
    return Refuse(response, ServiceStatus::BadInputError, "the saved game never had that version");
  if (outcome->result != CommitOutcome::Result::Written) {
    engine::Log::Info("vantorq-services: saved-game-conflict player=" + std::to_string(*player) + " name=" + name +
                      " base=" + std::to_string(commit->baseVersion) + " resolution=" + ToString(outcome->result));
  }
  Answer(response, ServiceStatus::Success,
         {{"resolution", ToString(outcome->result)}, {"game", GameMetadata(outcome->current)}});
}

void ServicesServer::HandleAchievement(const Request& request, Response& response) {
  const std::optional<int64_t> player = Authorize(request, response, true);
  if (!player) return;
  std::string why;
  const std::optional<AchievementRequest> report = AchievementRequest::Decode(request.body, why);
  if (!report) return Refuse(response, ServiceStatus::BadInputError, why);
  const auto change = report->action == AchievementRequest::Action::Reveal   ? Storage::AchievementChange::Reveal
                      : report->action == AchievementRequest::Action::Unlock ? Storage::AchievementChange::Unlock
                                                                             : Storage::AchievementChange::Increment;
  const std::optional<AchievementRecord> record =
      storage_.UpdateAchievement(*player, NameOf(request), change, report->steps, Now());
  if (!record) return Refuse(response, ServiceStatus::InternalError, "storage failed");
  Answer(
      response, ServiceStatus::Success,
      {{"id", record->id}, {"state", ToString(record->state)}, {"steps", record->steps}, {"changed", record->changed}});
}

void ServicesServer::HandleAchievementList(const Request& request, Response& response) {
  const std::optional<int64_t> player = Authorize(request, response, true);
  if (!player) return;
  const auto records = storage_.Achievements(*player);
  if (!records) return Refuse(response, ServiceStatus::InternalError, "storage failed");
  nlohmann::json list = nlohmann::json::array();
  for (const AchievementRecord& record : *records) {
    list.push_back({{"id", record.id}, {"state", ToString(record.state)}, {"steps", record.steps}});
  }
  Answer(response, ServiceStatus::Success, {{"achievements", list}});
}

}  // namespace services

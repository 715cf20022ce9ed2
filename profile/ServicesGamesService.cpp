// Games-service calls over HTTPS.
#include "profile/ServicesGamesService.h"

#include "engine/core/Log.h"
#include "services/client/ServiceAnswer.h"
#include "services/protocol/AchievementRequest.h"
#include "services/protocol/ApiPaths.h"
#include "services/protocol/Base64.h"
#include "services/protocol/CommitRequest.h"
#include "services/protocol/ScoreRequest.h"
#include "services/protocol/SignInRequest.h"

using services::ServiceAnswer;
using services::ServiceStatus;

namespace {
SavedGame GameFrom(const ServiceAnswer& answer) {
  SavedGame game;
  const auto it = answer.body.find("game");
  if (it == answer.body.end() || !it->is_object()) return game;
  game.name = it->value("name", std::string());
  game.version = it->value("version", int64_t{0});
  game.description = it->value("description", std::string());
  game.playedTimeSeconds = it->value("playedTimeSeconds", int64_t{0});
  return game;
}

// The answer's game, or an InternalError when a successful answer lacks it.
ServiceStatus CheckedGame(const ServiceAnswer& answer, SavedGame& game) {
  if (!answer.ok()) return answer.status;
  const auto it = answer.body.find("game");
  if (it == answer.body.end() || !it->is_object()) return ServiceStatus::InternalError;
  try {
    game = GameFrom(answer);
  } catch (const nlohmann::json::exception&) {
    return ServiceStatus::InternalError;
  }
  return ServiceStatus::Success;
}
}  // namespace

ServicesGamesService::ServicesGamesService(services::HttpsWorker& worker, std::string deviceKey, std::string playerName)
    : worker_(worker), deviceKey_(std::move(deviceKey)), playerName_(std::move(playerName)) {}

void ServicesGamesService::Send(std::string method, std::string path, std::string body,
                                std::function<void(const services::HttpResult&)> done) {
  // An answer of an unexpected shape ends the call with a log line; nothing
  // throws into the frame loop.
  worker_.Send({std::move(method), std::move(path), std::move(body), token_},
               [done = std::move(done)](const services::HttpResult& result) {
                 try {
                   done(result);
                 } catch (const nlohmann::json::exception& e) {
                   engine::Log::Warning(std::string("games service: unreadable answer: ") + e.what());
                 }
               });
}

void ServicesGamesService::Authenticate(std::function<void(SignInStatus)> done) {
  const std::string body = services::SignInRequest{deviceKey_, playerName_}.Encode();
  Send("POST", services::paths::kSignIn, body, [this, done](const services::HttpResult& result) {
    const ServiceAnswer answer = ServiceAnswer::From(result);
    const std::string token = answer.Text("token");
    if (!answer.ok() || token.empty() || answer.Int("playerId") <= 0) {
      engine::Log::Warning("games service: sign-in refused: " + std::string(ToString(answer.status)) + " " +
                           answer.error);
      if (done) done(SignInStatus::InternalError);
      return;
    }
    token_ = token;
    playerId_ = answer.Int("playerId");
    playerName_ = answer.Text("playerName");
    if (done) done(SignInStatus::Success);
  });
}

void ServicesGamesService::OpenSavedGame(const std::string& name, std::function<void(Status, SavedGame)> done) {
  Send("POST", services::paths::SavedGameOpen(playerId_, name), "{}", [done](const services::HttpResult& result) {
    SavedGame game;
    const Status status = CheckedGame(ServiceAnswer::From(result), game);
    done(status, game);
  });
}

void ServicesGamesService::ReadSavedGame(const SavedGame& game,
                                         std::function<void(Status, std::optional<std::string>)> done) {
  Send("GET", services::paths::SavedGame(playerId_, game.name), "", [done](const services::HttpResult& result) {
    const ServiceAnswer answer = ServiceAnswer::From(result);
    if (!answer.ok()) return done(answer.status, std::nullopt);
    const auto data = answer.body.find("data");
    if (data == answer.body.end() || data->is_null()) return done(ServiceStatus::Success, std::nullopt);
    std::optional<std::string> bytes =
        data->is_string() ? services::DecodeBase64(data->get<std::string>()) : std::nullopt;
    if (!bytes) return done(ServiceStatus::InternalError, std::nullopt);
    done(ServiceStatus::Success, std::move(bytes));
  });
}

void ServicesGamesService::CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update,
                                           const std::string& contents, std::function<void(Status, SavedGame)> done) {
  const std::string body = services::CommitRequest{game.version, update.description, update.playedTimeSeconds, contents,
                                                   update.replacesDamaged}
                               .Encode();
  Send("POST", services::paths::SavedGameCommit(playerId_, game.name), body,
       [done](const services::HttpResult& result) {
         const ServiceAnswer answer = ServiceAnswer::From(result);
         SavedGame stored;
         const Status status = CheckedGame(answer, stored);
         stored.keptOtherVersion = answer.Text("resolution") == "kept-stored";
         done(status, stored);
       });
}

void ServicesGamesService::ReportProgress(const std::string& achievementId, double percent,
                                          std::function<void(bool)> done) {
  services::AchievementRequest report;
  report.action =
      percent >= 100.0 ? services::AchievementRequest::Action::Unlock : services::AchievementRequest::Action::Reveal;
  Send("POST", services::paths::Achievement(playerId_, achievementId), report.Encode(),
       [done](const services::HttpResult& result) {
         if (done) done(ServiceAnswer::From(result).ok());
       });
}

void ServicesGamesService::ReportScore(int64_t score, const std::string& leaderboardId,
                                       std::function<void(bool)> done) {
  Send("POST", services::paths::PlayerScore(playerId_, leaderboardId), services::ScoreRequest{score}.Encode(),
       [done](const services::HttpResult& result) {
         if (done) done(ServiceAnswer::From(result).ok());
       });
}

void ServicesGamesService::FetchAchievements(std::function<void(Status, std::vector<AchievementRow>)> done) {
  Send("GET", services::paths::Achievements(playerId_), "", [done](const services::HttpResult& result) {
    const ServiceAnswer answer = ServiceAnswer::From(result);
    std::vector<AchievementRow> rows;
    const auto list = answer.body.find("achievements");
    if (answer.ok() && list != answer.body.end() && list->is_array()) {
      for (const auto& item : *list) {
        if (item.is_object()) rows.push_back({item.value("id", std::string()), item.value("state", std::string())});
      }
    }
    done(answer.status, std::move(rows));
  });
}

void ServicesGamesService::FetchLeaderboard(const std::string& leaderboardId, int top,
                                            std::function<void(Status, LeaderboardPage)> done) {
  Send("GET", services::paths::LeaderboardTop(leaderboardId, top), "",
       [done, leaderboardId](const services::HttpResult& result) {
         const ServiceAnswer answer = ServiceAnswer::From(result);
         LeaderboardPage page;
         page.leaderboardId = leaderboardId;
         auto line = [](const nlohmann::json& item) {
           return LeaderboardLine{item.value("rank", int64_t{0}), item.value("playerName", std::string()),
                                  item.value("score", int64_t{0})};
         };
         const auto entries = answer.body.find("entries");
         if (answer.ok() && entries != answer.body.end() && entries->is_array()) {
           for (const auto& item : *entries) {
             if (item.is_object()) page.top.push_back(line(item));
           }
         }
         const auto own = answer.body.find("own");
         if (answer.ok() && own != answer.body.end() && own->is_object()) page.own = line(*own);
         done(answer.status, std::move(page));
       });
}

void ServicesGamesService::ShowAchievementsUI() {
  FetchAchievements([this](Status status, std::vector<AchievementRow> rows) {
    if (status != ServiceStatus::Success) {
      engine::Log::Warning(std::string("games service: achievements unavailable: ") + ToString(status));
      return;
    }
    if (showAchievements) showAchievements(rows);
  });
}

void ServicesGamesService::ShowLeaderboardUI(const std::string& leaderboardId) {
  FetchLeaderboard(leaderboardId, 10, [this](Status status, LeaderboardPage page) {
    if (status != ServiceStatus::Success) {
      engine::Log::Warning(std::string("games service: leaderboard unavailable: ") + ToString(status));
      return;
    }
    if (showLeaderboard) showLeaderboard(page);
  });
}

// The games service on vantorq-services: a device key signs the device in and
// yields a bearer token (kept in memory only); every other call carries it.
// Completions run on the frame thread through the HttpsWorker's delivery.
//
// The built-in screens are fetched here and shown by whoever set
// showAchievements / showLeaderboard (the interface screens of the profile).
#pragma once

#include <functional>
#include <vector>

#include "profile/AchievementRow.h"
#include "profile/GamesService.h"
#include "profile/LeaderboardPage.h"
#include "services/client/HttpsWorker.h"

class ServicesGamesService : public GamesService {
 public:
  // deviceKey: this device's secret (letters, digits, '_', '-'; 16 to 128 long);
  // playerName: the name shown on leaderboards.
  ServicesGamesService(services::HttpsWorker& worker, std::string deviceKey, std::string playerName);

  bool IsSignedIn() const override { return !token_.empty(); }
  std::string PlayerName() const override { return IsSignedIn() ? playerName_ : std::string(); }
  void Authenticate(std::function<void(SignInStatus)> done) override;
  void OpenSavedGame(const std::string& name, std::function<void(Status, SavedGame)> done) override;
  void ReadSavedGame(const SavedGame& game, std::function<void(Status, std::optional<std::string>)> done) override;
  void CommitSavedGame(const SavedGame& game, const SavedGameUpdate& update, const std::string& contents,
                       std::function<void(Status, SavedGame)> done) override;
  void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) override;
  void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
  void ShowAchievementsUI() override;
  void ShowLeaderboardUI(const std::string& leaderboardId) override;

  // Fetches without showing (the screens and the main job's summary use them).
  void FetchAchievements(std::function<void(Status, std::vector<AchievementRow>)> done);
  void FetchLeaderboard(const std::string& leaderboardId, int top, std::function<void(Status, LeaderboardPage)> done);

  std::function<void(const std::vector<AchievementRow>&)> showAchievements;
  std::function<void(const LeaderboardPage&)> showLeaderboard;

  int64_t playerId() const { return playerId_; }
  std::string PlayerId() const override { return playerId_ > 0 ? std::to_string(playerId_) : std::string(); }

 private:
  void Send(std::string method, std::string path, std::string body,
            std::function<void(const services::HttpResult&)> done);

  services::HttpsWorker& worker_;
  std::string deviceKey_;
  std::string playerName_;
  std::string token_;
  int64_t playerId_ = 0;
};

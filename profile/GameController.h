// The process-wide profile singleton: persistent progress (leader points, titles,
// unlocks, statistics, daily-bonus state), the chosen politician and title, the
// achievement bookkeeping and the advertisement state. Created on first use and
// kept for the whole process, across scene changes. Frame thread only.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "profile/AdReward.h"
#include "profile/DateTime.h"
#include "profile/PlayTimeCounter.h"
#include "profile/ProfilePurchase.h"
#include "profile/SavedGame.h"
#include "profile/SavedGameKind.h"
#include "profile/SignInStatus.h"
#include "services/protocol/ServiceStatus.h"

namespace engine {
class Prefs;
}
class AdService;
class GamesService;
class HouseAd;

class GameController {
 public:
  static GameController& Instance();

  int leaderPoints = 0;
  // Raised by ShowInfo with the label text ("LEADER POINTS: 1200"); the lobby of the
  // menu scene subscribes while it lives.
  engine::Event<const std::string&> leaderPointsShown;
  bool dailyBonusCollected = false;
  bool dailyBonusShown = false;
  int daysPlayed = 0;
  DateTime dateSaved = DateTime::MinValue();
  DateTime dateNow = DateTime::MinValue();  // from the time service; the minimum date until known
  int whichDailyBonus = -1;                 // 0 leader points, 1 extra starting money, -1 none drawn
  int whichChest = -1;
  int rewardValue = 0;
  static inline const std::array<std::string_view, 19> titlesName = {
      "NOVICE",  "SKILLFUL", "CONTROVERSIAL", "KING",       "LEADER",     "EXPERT",   "GLORIOUS",
      "MAYOR",   "SENATOR",  "MINISTER",      "CHANCELLOR", "AMBASSADOR", "GOVERNOR", "PRIME MINISTER",
      "EMPEROR", "PRINCE",   "PRESIDENT",     "DICTATOR",   "DOMINATOR"};
  std::vector<int> titlesOwned;  // in purchase order
  bool isCharUnlocked = false;
  bool isWeaponUnlocked = false;
  int titleNr = -1;
  bool secondTimeOnly = false;
  int winStreak = 0;
  int totalKills = 0;
  int totalFFAWins = 0;
  int totalTDMWins = 0;
  int totalRPGWins = 0;
  int badLuckProtection = 0;
  int politicianNr = -1;
  int politicianNrSelect = 0;
  std::map<std::string, bool> unlockedAchievements;
  std::map<std::string, bool> revealedAchievements;
  const std::string autoSaveName = "Autosaved4";
  bool saving = false;       // the most recent open was for a save; each open acts on its own kind
  PlayTimeCounter playTime;  // total seconds played, written with each cloud save
  bool AdRewardCash = false;
  bool AdRewardHp = false;
  bool AdHp = false;
  int AdRewardCashRounds = 2;
  int AdRewardHpRounds = 2;
  std::function<void()> CallBackRewardAd;
  std::shared_ptr<HouseAd> interstitialAd;                  // none when absent
  std::string interstitialAdUnitId = "house-interstitial";  // deployment setting
  std::shared_ptr<HouseAd> rewardedAd;                      // none when absent
  std::string rewardedAdUnitId = "house-rewarded";          // deployment setting

  // The games service (sign-in, cloud save, achievements, leaderboard) and the
  // advertising service; none: offline, nothing is reported or shown.
  GamesService* gamesService = nullptr;
  AdService* adService = nullptr;

  bool IsSignedIn() const;
  std::string PlayerName() const;
  // The games service's id of the signed-in player; "" when not signed in.
  std::string ServicesPlayerId() const;
  // Loads the profile: from the cloud save when signed in, else from the preferences.
  void GetData();
  // Saves the profile: to the cloud save when signed in, else to the preferences.
  // Refused (with a log line) until a load of that store has completed, since a
  // save before it would replace the stored progress with a fresh record.
  void SetData();
  // A load has completed: the persistent fields hold the stored progress.
  bool loaded() const { return loaded_; }
  // Applies a leader-shop purchase and saves. The purchase is kept until a save
  // that carries it is written, and applied again on top of any profile loaded
  // from the cloud before that (a conflict's reload), so it is never lost.
  void Buy(const ProfilePurchase& purchase);
  // Purchases applied but not yet in a written cloud save.
  size_t unsavedPurchases() const { return unsavedPurchases_.size(); }
  std::string DataToString() const;
  void DataFromString(const std::string& s);
  // Raises leaderPointsShown with the leader points.
  void ShowInfo();

  // Cloud saved game (GameController_CloudSave.cpp).
  void SavedGameOpened(services::ServiceStatus status, const SavedGame& game, SavedGameKind kind);
  void SavedGameLoaded(services::ServiceStatus status, const std::optional<std::string>& data);
  void SavedGameWritten(services::ServiceStatus status, const SavedGame& game);
  void ProcessCloudData(const std::optional<std::string>& cloudData);

  // Games service: sign-in, achievements and the leaderboard (GameController_Achievements.cpp).
  void AuthenticateUser();
  void SignInCallback(SignInStatus status);
  void ShowLeaderboardUI();
  void ShowAchievementsUI();
  void RewardAchievement(int which);
  void UnlockAchievement(const std::string& id);
  void Revealchievement(const std::string& id);
  void CheckKillAchievement();
  void CheckKillAchievements() { CheckKillAchievement(); }  // the match's name for it
  void CheckStreakAchievements(const std::string& currentGameMode, bool wasWin, bool isRpgOnly);
  void FirstDeathAchievement();

  // Advertisements (GameController_Ads.cpp).
  void SetupAds();
  void LoadAdInterstitial();
  void LoadAdRewardedAd();
  void DestroyInterstitialAd();
  void DestroyAdRewardedAd();
  void ShowInterstitialAd();
  void ShowInterstitial() { ShowInterstitialAd(); }  // the match's name for it
  bool IsRewardLoaded() const;
  void ShowRewardedAd();
  void RegisterInterstitialAdEventHandlers(HouseAd& ad);
  void RegisterEewardedAdEventHandlers(HouseAd& ad);

  // Display name of a title index, empty for an index that names no title.
  static std::string_view TitleName(int index);

 private:
  GameController() = default;
  void LoadOffline();
  void SaveOffline();
  void LoadOnline();
  void SaveOnline();
  void LoadOfflinePurchases(const engine::Prefs& prefs);
  void SaveOfflinePurchases(engine::Prefs& prefs) const;
  void OpenCloudSave(SavedGameKind kind);
  void OnAdLoaded(bool rewarded, std::shared_ptr<HouseAd> ad, const std::optional<std::string>& error);
  void OnRewardGranted(const AdReward& reward);
  bool ApplyProfileFields(const std::vector<std::string>& fields);
  // Puts back a profile string this process wrote, without a new day's bookkeeping.
  void RestoreProfileString(const std::string& s);
  void RollOverDay(const std::vector<std::string>& fields);

  void ApplyPurchase(const ProfilePurchase& purchase);
  void ReapplyUnsavedPurchases();
  void KeepLocalOverDamagedCloud(const std::string& local);
  void ForgetSavedPurchases(int64_t upTo);

  bool loaded_ = false;
  struct UnsavedPurchase {
    int64_t sequence = 0;
    ProfilePurchase purchase;
  };
  std::vector<UnsavedPurchase> unsavedPurchases_;
  int64_t nextPurchase_ = 1;
  bool cloudCopyDamaged_ = false;  // the stored copy did not read: the next save replaces it
  bool damageReported_ = false;    // its warning is given once
};

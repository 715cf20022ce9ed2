// The process-wide profile singleton: persistent progress (leader points, titles,
// unlocks, statistics, daily-bonus state), the chosen politician and title, the
// achievement bookkeeping and the advertisement state. Created on first use and
// kept for the whole process, across scene changes. Frame thread only.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "profile/DateTime.h"

class ConnectMenu;
class GamesService;

class GameController {
 public:
  static GameController& Instance();

  int leaderPoints = 0;
  engine::Handle<ConnectMenu> conectMenu;  // the lobby of the menu scene; none once destroyed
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
  bool saving = false;
  bool AdRewardCash = false;
  bool AdRewardHp = false;
  bool AdHp = false;
  int AdRewardCashRounds = 2;
  int AdRewardHpRounds = 2;
  std::function<void()> CallBackRewardAd;
  std::string interstitialAdUnitId;  // deployment setting
  std::string rewardedAdUnitId;      // deployment setting

  // The games service used for sign-in state and the cloud save; none: offline.
  GamesService* gamesService = nullptr;

  bool IsSignedIn() const;
  std::string PlayerName() const;
  // Loads the profile: from the cloud save when signed in, else from the preferences.
  void GetData();
  // Saves the profile: to the cloud save when signed in, else to the preferences.
  // Refused (with a log line) until a load of that store has completed, since a
  // save before it would replace the stored progress with a fresh record.
  void SetData();
  // A load has completed: the persistent fields hold the stored progress.
  bool loaded() const { return loaded_; }
  std::string DataToString() const;
  void DataFromString(const std::string& s);
  // Shows the leader points on the lobby's label, when the lobby and label exist.
  void ShowInfo();
  // Shows the interstitial advertisement through the advertising service, when
  // one is wired (showInterstitialAd); without one there is nothing to show.
  void ShowInterstitial();
  std::function<void()> showInterstitialAd;
  // Milestone checks; they report through the games service once achievements
  // are wired, and do nothing before.
  void CheckKillAchievements();
  void CheckStreakAchievements(const std::string& gameMode, bool won, bool rpgOnly);
  std::function<void()> onKillMilestones;
  std::function<void(const std::string&, bool, bool)> onStreakMilestones;

  // Display name of a title index, empty for an index that names no title.
  static std::string_view TitleName(int index);

 private:
  GameController() = default;
  void LoadOffline();
  void SaveOffline();
  void LoadOnline();
  void SaveOnline();
  void OnSavedGameOpened(bool opened, const std::string& contents);
  bool ApplyProfileFields(const std::vector<std::string>& fields);
  void RollOverDay(const std::vector<std::string>& fields);

  bool loaded_ = false;
};

// The match controller: lives from the map scene's load until the client has
// left the room. It owns the menu flags of the in-match interface, the kill feed
// and hit indicator, and the match cash with its leader-point rewards. The round
// state machine, roster and spawning join it as the match is built.
//
// Split by aspect: RoomController.cpp (menus), RoomController_Cash.cpp,
// RoomController_KillFeed.cpp. Frame thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "match/ActionReport.h"

#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
}
class BuyMenu;

class RoomController : public engine::Component {
 public:
  // Menu flags.
  bool showScoreBoard = false;
  bool eneteredBuySpot = false;
  bool leavingRoom = false;
  bool showFPS = true;
  bool showBuyMenu = false;
  bool showOptions = false;

  // Hit indicator, drawn by the HUD.
  float distance = 0.0f;  // crosshair gap
  float redScreenFade = 0.0f;
  float hitTopFade = 0.0f;
  float hitBottomFade = 0.0f;
  float hitLeftFade = 0.0f;
  float hitRightFade = 0.0f;
  bool doingHitDetector = false;

  int ourTeam = 0;

  // Match cash, held masked (GameSettings::MaskAmount).
  int totalCash = 0;
  int startMoney = 0;
  std::string scoreToAddTmp = "+ 300";
  engine::Color currentAddingCashColor;
  engine::Color currentTotalCashColor;
  const engine::Color addingColor{0.0f, 1.0f, 0.0f, 0.75f};
  const engine::Color substractingColor{1.0f, 0.71f, 0.109f, 0.75f};
  engine::Color addingColorFadeTo{0.0f, 0.0f, 0.0f, 0.0f};
  bool addingKillCash = false;
  bool canSave = true;
  bool rewardWin = true;

  // Scene content.
  std::string leaderPointPrefab;  // template of the leader-points pop-up
  std::string badLuckPrefab;      // template of the bad-luck pop-up
  engine::Handle<engine::GameObject> canvasTransform;  // parent of both pop-ups
  engine::Handle<engine::AudioSource> audioSource;
  engine::AudioClipPtr buySound;           // an ammunition refill
  engine::AudioClipPtr cashRegisterSound;  // a weapon purchase
  engine::Handle<BuyMenu> bm;

  // Kill feed, oldest first.
  std::vector<ActionReport> actionReports;

  // Menus --------------------------------------------------------------------
  // Clears the buy menu and options flags and toggles the scoreboard; refreshes
  // the roster when that turned the scoreboard on.
  void ShowScoreboard();
  // Rebuilds the team lists from the room's members.
  void RefreshPlayerList();
  // How many times the roster was rebuilt; the scoreboard redraws when it changes.
  int rosterVersion = 0;

  // Cash and leader points ---------------------------------------------------
  int GetCash() const;
  // Sets the cash of a new round (or of the match start) from an unmasked amount.
  void SetCash(int amount);
  // Kill cash by the body part of the killing hit: 0 head, 1 torso, 2 limbs;
  // -1 flashes a zero gain; below -1 earns nothing.
  void AddKillCash(int bodyPart);
  // -1 an ammunition refill of 100; 1, 2, 3 a weapon purchase at the buy menu's price.
  void SubstractCash(int type);
  void RewardLeaderPoints(int pointsToReward);
  // Saves the profile, at most once every 30 seconds.
  void SaveGame();
  void AllowSave();
  // The free-for-all winner's flash: a zero gain 0.35 s after the round ends.
  void StartWinnerFlash();

  // Kill feed and hit indicator ----------------------------------------------
  void PostActivityRemote(const std::string& leftText, const std::string& middleText, const std::string& rightText,
                          int leftColorRef, int rightColorRef);
  // Ages the feed by one physics step; expired lines are removed.
  void AgeActionReports(float stepSeconds);
  void DoHitDetector(int direction);

 private:
  engine::Routine AnimateCashColors();
  engine::Routine FadeHitIndicator();
  engine::Routine AddCashDelayed();
  void PlayPurchaseSound(const engine::AudioClipPtr& clip);
};

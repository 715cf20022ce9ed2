// The match controller: exactly one per client while it is in a room, from the
// map scene's load until the client has left. It runs the round state machine
// that every client follows from the room's properties (the master client
// decides the transitions), the roster and ping, the kill feed and hit
// indicator, the match cash with its leader-point rewards, and the menu flags of
// the in-match interface.
//
// Its face to the folders above (ui, lobby, scenery, apps, tests): the const views
// round(), hud(), roster() and the menu getters, the named operations (the menus,
// team choice, purchases, leaving) and the events the screens subscribe to; it
// knows no screen. The scene content the templates wire in and the fields the
// actors share stay public fields, each saying who writes it.
//
// Split by aspect: RoomController.cpp (start-up, per-frame work, menus, leaving),
// _Round.cpp (the per-step round work, the hand-over, status changes, win checks,
// rewards, arms race), _Spawn.cpp (teams, spawning, respawn), _Roster.cpp
// (members, ranking, ping), _Cash.cpp (cash, leader points, saving), _KillFeed.cpp
// (kill feed, hit indicator). The rules themselves live in small pure helpers
// beside it: RoundClock, RoundRules, WinReward, SpawnChoice, ArmsRaceLadder,
// KillFeed, MatchCash. Frame thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "net/client/NetBehaviour.h"
#include "rules/ActionReport.h"
#include "rules/ArmsRaceLadder.h"
#include "rules/HitDirection.h"
#include "rules/MatchView.h"
#include "rules/RoundStatus.h"

namespace engine {
class AudioSource;
}
namespace net {
class NetPlayer;
class NetRoom;
}  // namespace net
class FPSMouseLook;
class PlayerNetwork;

class RoomController : public net::NetBehaviour, public MatchView {
 public:
  // The face the actors see (rules/MatchView.h; RoomController_View.cpp) ------------------
  bool isSetUp() const override;
  engine::GameObject* localSoldier() const override;
  std::vector<engine::GameObject*> remoteSoldiers() const override;
  int localTeam() const override;
  std::string gameMode() const override;
  bool isArmsRace() const override;
  bool weaponsRestricted() const override;
  ArmsRaceLadder armsRace() const override;
  int cash() const override;
  bool atBuySpot() const override;
  void SetAtBuySpot(bool inside) override;
  void PayForRefill() override;
  void CreditOwnKill(const std::string& victimName, const std::string& weaponText, int victimTeam,
                     int bodyPart) override;
  void StepArmsRace() override;
  void OnLocalSoldierKilled(int killerActor) override;
  void ShowHitFrom(HitDirection direction) override;
  void ShowHitMarker(HitMarker marker) override;
  void OpenCrosshair(float gap) override;
  void AddRemoteSoldier(engine::GameObject& soldier) override;
  void RemoveRemoteSoldier(engine::GameObject& soldier) override;

  static constexpr int kViewId = 100;

  // The read-only face: what the screens, the programs and the tests read of the
  // match. Written by the controller alone; outside it, only through round(),
  // hud(), roster() and the menu getters below.
  struct RoundShown {
    float roundDuration = 0.0f;  // seconds, from the room
    float currentRoundTime = 0.0f;
    float seconds = 0.0f;
    float minutes = 0.0f;
    std::string roundTimeString = "00:00";
    int teamAScore = 0;
    int teamBScore = 0;
    int currentRespawnTime = -1;
    RoundStatus currentGameStatus = RoundStatus::Running;  // changed only through SetState
    int currentKillLimit = 0;
    net::NetPlayer* winningPlayer = nullptr;
    int timeToPurchase = 0;  // seconds left to open the buy menu in this life
  };
  struct HudShown {
    // Hit indicator.
    float redScreenFade = 0.0f;
    float hitTopFade = 0.0f;
    float hitBottomFade = 0.0f;
    float hitLeftFade = 0.0f;
    float hitRightFade = 0.0f;
    bool doingHitDetector = false;
    // The local player's last hit on someone else, and how many were ever shown
    // (the crosshair shows a marker each time the count moves).
    HitMarker lastHitMarker = HitMarker::Body;
    int hitMarkersShown = 0;
    // Cash counter (held masked, GameSettings::MaskAmount) and health.
    int totalCash = 0;
    int currentHP = 0;
    std::string scoreToAddTmp = "+ 300";
    engine::Color currentAddingCashColor;
    engine::Color currentTotalCashColor;
    // Kill feed, oldest first.
    std::vector<ActionReport> actionReports;
    int actionReportsPosted = 0;  // lines ever added, for watchers of the feed
    bool leavingRoom = false;
    bool showFPS = true;
  };
  // Members of team 1 and team 2, most kills first.
  struct Roster {
    std::vector<net::NetPlayer*> teamAPlayers;
    std::vector<net::NetPlayer*> teamBPlayers;
    std::string spectatorNames;
    int version = 0;  // grows with every rebuild; the scoreboard redraws on change
  };
  enum class Menu { Scoreboard, BuyMenu, Options };

  const RoundShown& round() const { return round_; }
  const HudShown& hud() const { return hud_; }
  const Roster& roster() const { return roster_; }
  bool showScoreBoard() const { return showScoreBoard_; }
  bool showBuyMenu() const { return showBuyMenu_; }
  bool showOptions() const { return showOptions_; }

  // Scene content: written by the match templates (scenery/MatchTemplates) and the
  // map's wiring (lobby/MatchSceneWiring), read by the controller ------------------
  std::vector<std::string> playerPrefabOptions;  // soldier template per politician
  std::string playerPrefab;                      // soldier template of the next spawn; each spawn sets it
  engine::Handle<engine::GameObject> welcomeCamera;
  engine::AudioClipPtr buySound;                                     // an ammunition refill
  engine::AudioClipPtr cashRegisterSound;                            // a weapon purchase
  engine::AudioClipPtr photoSound;                                   // scene content; not used by the match logic
  std::vector<engine::Handle<engine::GameObject>> teamASpawnPoints;  // wired from the map
  std::vector<engine::Handle<engine::GameObject>> teamBSpawnPoints;
  std::string leaderPointPrefab;                       // template of the leader-points pop-up
  std::string badLuckPrefab;                           // template of the bad-luck pop-up
  engine::Handle<engine::GameObject> canvasTransform;  // parent of both pop-ups
  engine::Handle<engine::GameObject> clickBlocker;     // scene content; not used by the match logic
  // Found by the controller at start-up (on the welcome camera, on its own object);
  // the bots read the look, the inventory plays through the source.
  engine::Handle<FPSMouseLook> cameraMouseLook;  // the welcome camera's look, orbiting a target while dead
  engine::Handle<engine::AudioSource> audioSource;

  // Shared with the actors (weapons, soldier, bots) ------------------------------------
  bool eneteredBuySpot = false;             // written by the ammunition spot, cleared here without a soldier
  engine::Handle<PlayerNetwork> ourPlayer;  // written by the controller's spawn
  std::vector<engine::Handle<PlayerNetwork>> otherPlayers;  // every other soldier adds and removes itself
  int ourTeam = 0;                                          // written by the controller from the roster
  std::string currentGameMode;                              // written by the controller from the room
  float distance = 0.0f;                                    // crosshair gap: a shot widens it, the controller closes it
  bool doneSetup = false;                                   // written by the controller's start-up
  // The room's weapon restrictions, written by the controller from the room (a
  // test may set them before the start-up reads the room).
  bool isRpgOnly = false;
  bool isSniperOnly = false;
  bool isPistolOnly = false;
  bool isArms = false;
  // Arms-race ladder, written by the controller's ladder steps; the inventory reads them.
  int selectedPrimary = 0;
  int selectedSecondary = 0;
  int stepArms = 0;

  // What the screens above the match watch (they subscribe; the match knows none of them).
  engine::Event<> setUpDone;       // the start-up is over: the touch controls are added
  engine::Event<> buyMenuToggled;  // OpenBuyMenu turned the menu on or off: it starts at its primary section
  engine::Event<> ourSoldierDied;  // a respawn without a team switch: the buy menu's selections go back
  // Our soldier is in the scene: the primary weapon the spawn chose for it, or none
  // when it keeps the bought one; the buy menu equips its selections.
  engine::Event<std::optional<int>> ourSoldierSpawned;

  // Start-up, frames, steps (RoomController.cpp) -----------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // Menus ---------------------------------------------------------------------------
  // The scoreboard toggled (the others closed); opening it rebuilds the roster.
  void ShowScoreboard();
  void OnShowScroeBoardClick();
  // The buy menu toggled, within the purchase window and on a team only.
  void OpenBuyMenu();
  // One menu shown and the others closed; or one, or every, menu closed.
  void OpenMenu(Menu menu);
  void CloseMenu(Menu menu);
  void CloseMenus();
  // The scoreboard's leave button.
  void LeaveRoom();

  // Round (RoomController_Round.cpp) -------------------------------------------------
  // Team deathmatch (two teams, team scores); otherwise free-for-all.
  bool IsTeamMode() const;
  void RewardIfWinner();
  void ResetArmsRace();
  // A kill credited to the local player in an arms race: steps the ladder.
  void AdvanceArmsRace();

  // Teams and spawning (RoomController_Spawn.cpp) ------------------------------------
  // A team choice (team 0, 1 or 2, wasSwitched) or the local soldier's death
  // (team = minus the killer's actor number).
  void PrepareRespawn(int team, bool wasSwitched, int politician);
  void SpawnPlayer(int team, bool resetweapon);
  engine::GameObject* FindSpawnPointWithNoPlayer(int team, bool isRandom);

  // Roster (RoomController_Roster.cpp) -------------------------------------------------
  void RefreshPlayerList();

  // Cash (RoomController_Cash.cpp) -------------------------------------------------------
  int GetCash() const;
  void SetCash(int amount);
  void AddKillCash(int bodyPart);
  // An ammunition refill (type -1); any other type costs nothing.
  void SubstractCash(int type);
  // A weapon bought for a slot (1 primary, 2 secondary, 3 special) at its catalogue
  // index; the one equipped in the slot is free. Out of the catalogue, nothing is charged.
  void BuyWeapon(int type, int index, bool equipped);
  // Writes a save held back by the 30-second limit now: on leaving the room and
  // at the program's exit.
  void SaveIfPending();
  void StartWinnerFlash();

  // Kill feed and hit indicator (RoomController_KillFeed.cpp) --------------------------------
  void PostActivityRemote(const std::string& leftText, const std::string& middleText, const std::string& rightText,
                          int leftColorRef, int rightColorRef);
  void ReportKill(const std::string& killedName, const std::string& weaponName, int killedTeam);
  void AgeActionReports(float stepSeconds);
  void DoHitDetector(HitDirection direction);

  // Network callbacks.
  void OnRoomPropertiesChanged(const net::PropertyTable& changed) override;
  void OnPlayerPropertiesChanged(net::NetPlayer& player, const net::PropertyTable& changed) override;
  void OnPlayerEnteredRoom(net::NetPlayer& player) override;
  void OnPlayerLeftRoom(net::NetPlayer& player) override;
  void OnLeftRoom() override;
  void OnMasterClientSwitched(net::NetPlayer& newMaster) override;

  // The local member's name on the service.
  std::string LocalName() const;

 private:
  friend struct RoomControllerProbe;  // the tests' window on the private state (tests/support)

  // The one place the round status changes; logs every change.
  void SetState(RoundStatus status);
  // Master client only: starts a new phase with a status and a winner (or none).
  void ResetGameStatus(RoundStatus statusIndex, net::NetPlayer* wp);
  void GetTeamScores();
  void AllowBeeingAMaster();
  static void ShuffleList(std::vector<engine::Handle<engine::GameObject>>& list);
  void JoinedTeam(int team);
  void RefreshPing();
  static int SortPlayers(const net::NetPlayer& a, const net::NetPlayer& b);
  void RewardLeaderPoints(int pointsToReward);
  // A pop-up template on the match canvas, at the place its anchors give it.
  engine::GameObject* ShowPopup(const std::string& templateName);
  void SaveGame();
  void AllowSave();
  // The room clock as the round arithmetic reads it (single precision).
  float NetTimeNow() const;

  engine::Routine StartUp();
  void StartUpFindComponents();
  void StartUpWriteLocalProperties();
  void StartUpRoundState();
  void StartUpReadRoom();
  void StepPostRound(float elapsed);
  void StepRunningRound(float elapsed);
  void HandOverOnBadPing();
  void CheckWins();
  bool DecidesRound() const;
  void OnRoundOver();
  void OnNewRound();
  void ApplyAdvertisementRewards(int& cashBonus, bool& healthFlag);
  void DestroyOurSoldier();
  void ParkWelcomeCamera();
  engine::Routine ResetKillsAndDeaths();
  engine::Routine RespawnCountdown();
  engine::Routine PurchaseTimer();
  void LookAtKiller(int killerActor);
  void CreateOurSoldier(int team, bool resetweapon);
  bool IsSpawnPointOccupied(const engine::GameObject& point, int team) const;
  engine::Routine AnimateCashColors();
  void ShowSpending();
  engine::Routine FadeHitIndicator();
  engine::Routine AddCashDelayed();
  void PlayPurchaseSound(const engine::AudioClipPtr& clip);
  net::NetPlayer* LocalPlayer() const;
  net::NetRoom* CurrentRoom() const;
  ArmsRaceLadder Ladder() const;
  void SetLadder(const ArmsRaceLadder& ladder);

  // The status this master has written and not yet seen come back: no further
  // round decision is taken until it has.
  std::optional<RoundStatus> statusWritten_;

  RoundShown round_;
  HudShown hud_;
  Roster roster_;
  bool showScoreBoard_ = false;
  bool showBuyMenu_ = false;
  bool showOptions_ = false;

  engine::Handle<engine::GameObject> welcomeCameraTransform_;
  engine::Vector3 defaultCamPos_{0.0f};
  engine::Quaternion defaultCamRot_{1.0f, 0.0f, 0.0f, 0.0f};
  float referenceTime_ = 0.0f;  // room clock at the last status change
  RoundStatus previousGameStatus_ = RoundStatus::Running;
  const int waitBeforeRespawn_ = 5;
  const engine::Color addingColor_{0.0f, 1.0f, 0.0f, 0.75f};
  const engine::Color substractingColor_{1.0f, 0.71f, 0.109f, 0.75f};
  engine::Color addingColorFadeTo_{0.0f, 0.0f, 0.0f, 0.0f};
  bool addingKillCash_ = false;
  int killNr_ = 0;
  int currentWeapon_ = 1;  // ladder position 1..9
  bool canSave_ = true;
  bool savePending_ = false;                     // a save asked for while canSave_ was false; written when it lifts
  engine::Subscription backgroundSubscription_;  // writes what is held when the app leaves the screen
  bool rewardWin_ = true;
  int startMoney_ = 0;  // masked
  int myPing_ = 0;
  bool masterChange_ = true;
};

// The match controller: exactly one per client while it is in a room, from the
// map scene's load until the client has left. It runs the round state machine
// that every client follows from the room's properties (the master client
// decides the transitions), the roster and ping, the kill feed and hit
// indicator, the match cash with its leader-point rewards, and the menu flags of
// the in-match interface.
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

class RoomController : public net::NetBehaviour {
 public:
  static constexpr int kViewId = 100;

  // Scene content ------------------------------------------------------------
  std::vector<std::string> playerPrefabOptions;  // soldier template per politician
  std::string playerPrefab;                      // soldier template of the next spawn
  engine::Handle<engine::GameObject> welcomeCamera;
  engine::AudioClipPtr buySound;                                     // an ammunition refill
  engine::AudioClipPtr cashRegisterSound;                            // a weapon purchase
  engine::AudioClipPtr photoSound;                                   // scene content; not used by the match logic
  std::vector<engine::Handle<engine::GameObject>> teamASpawnPoints;  // wired from the map
  std::vector<engine::Handle<engine::GameObject>> teamBSpawnPoints;

  // Roster (members of team 1 and team 2, most kills first) -------------------
  std::vector<net::NetPlayer*> teamAPlayers;
  std::vector<net::NetPlayer*> teamBPlayers;
  std::string spectatorNames;

  // Menu flags -----------------------------------------------------------------
  bool showScoreBoard = false;
  bool eneteredBuySpot = false;
  bool leavingRoom = false;
  bool showFPS = true;
  bool showBuyMenu = false;
  bool showOptions = false;

  // Soldiers -------------------------------------------------------------------
  engine::Handle<PlayerNetwork> ourPlayer;
  std::vector<engine::Handle<PlayerNetwork>> otherPlayers;
  engine::Handle<engine::GameObject> welcomeCameraTransform;
  engine::Vector3 defaultCamPos{0.0f};
  engine::Quaternion defaultCamRot{1.0f, 0.0f, 0.0f, 0.0f};

  // Hit indicator, drawn by the HUD ---------------------------------------------
  float distance = 0.0f;  // crosshair gap
  float redScreenFade = 0.0f;
  float hitTopFade = 0.0f;
  float hitBottomFade = 0.0f;
  float hitLeftFade = 0.0f;
  float hitRightFade = 0.0f;
  bool doingHitDetector = false;

  // Round ----------------------------------------------------------------------
  float roundDuration = 0.0f;
  float referenceTime = 0.0f;  // room clock at the last status change
  float currentRoundTime = 0.0f;
  float seconds = 0.0f;
  float minutes = 0.0f;
  std::string roundTimeString = "00:00";
  int teamAScore = 0;
  int teamBScore = 0;
  int ourTeam = 0;
  std::string currentGameMode;
  int currentRespawnTime = -1;
  RoundStatus currentGameStatus = RoundStatus::Running;  // changed only through SetState
  int currentKillLimit = 0;
  net::NetPlayer* winningPlayer = nullptr;

  // Cash (held masked, GameSettings::MaskAmount) ----------------------------------
  int totalCash = 0;
  int currentHP = 0;
  std::string scoreToAddTmp = "+ 300";
  engine::Color currentAddingCashColor;
  engine::Color currentTotalCashColor;
  RoundStatus previousGameStatus = RoundStatus::Running;
  bool doneSetup = false;
  const int waitBeforeRespawn = 5;
  const engine::Color addingColor{0.0f, 1.0f, 0.0f, 0.75f};
  const engine::Color substractingColor{1.0f, 0.71f, 0.109f, 0.75f};
  engine::Color addingColorFadeTo{0.0f, 0.0f, 0.0f, 0.0f};
  bool addingKillCash = false;

  // Arms race ladder -------------------------------------------------------------
  int killNr = 0;
  int selectedPrimary = 0;
  int selectedSecondary = 0;
  int currentWeapon = 1;  // ladder position 1..9
  int stepArms = 0;

  std::vector<ActionReport> actionReports;  // kill feed, oldest first
  int actionReportsPosted = 0;              // lines ever added, for watchers of the feed

  // Sibling components, found at start-up ------------------------------------------
  engine::Handle<FPSMouseLook> cameraMouseLook;  // the welcome camera's look, orbiting a target while dead
  engine::Handle<engine::AudioSource> audioSource;

  int timeToPurchase = 0;
  bool isRpgOnly = false;
  bool isSniperOnly = false;
  bool isPistolOnly = false;
  bool isArms = false;
  bool canSave = true;
  bool savePending = false;  // a save asked for while canSave was false; written when it lifts
  bool rewardWin = true;
  std::string leaderPointPrefab;                       // template of the leader-points pop-up
  std::string badLuckPrefab;                           // template of the bad-luck pop-up
  engine::Handle<engine::GameObject> canvasTransform;  // parent of both pop-ups
  int startMoney = 0;                                  // masked
  int myPing = 0;
  bool masterChange = true;
  engine::Handle<engine::GameObject> clickBlocker;  // scene content; not used by the match logic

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
  void ShowScoreboard();
  void OnShowScroeBoardClick();
  void OpenBuyMenu();
  // The scoreboard's leave button.
  void LeaveRoom();

  // Round (RoomController_Round.cpp) -------------------------------------------------
  // The one place the round status changes; logs every change.
  void SetState(RoundStatus status);
  // Team deathmatch (two teams, team scores); otherwise free-for-all.
  bool IsTeamMode() const;
  // Master client only: starts a new phase with a status and a winner (or none).
  void ResetGameStatus(RoundStatus statusIndex, net::NetPlayer* wp);
  void GetTeamScores();
  void RewardIfWinner();
  void AllowBeeingAMaster();
  void ResetArmsRace();
  // A kill credited to the local player in an arms race: steps the ladder.
  void AdvanceArmsRace();

  // Teams and spawning (RoomController_Spawn.cpp) ------------------------------------
  // A team choice (team 0, 1 or 2, wasSwitched) or the local soldier's death
  // (team = minus the killer's actor number).
  void PrepareRespawn(int team, bool wasSwitched, int politician);
  void SpawnPlayer(int team, bool resetweapon);
  engine::GameObject* FindSpawnPointWithNoPlayer(int team, bool isRandom);
  static void ShuffleList(std::vector<engine::Handle<engine::GameObject>>& list);
  void JoinedTeam(int team);

  // Roster (RoomController_Roster.cpp) -------------------------------------------------
  void RefreshPlayerList();
  void RefreshPing();
  static int SortPlayers(const net::NetPlayer& a, const net::NetPlayer& b);
  int rosterVersion = 0;  // grows with every rebuild; the scoreboard redraws on change

  // Cash (RoomController_Cash.cpp) -------------------------------------------------------
  int GetCash() const;
  void SetCash(int amount);
  void AddKillCash(int bodyPart);
  // An ammunition refill (type -1); any other type costs nothing.
  void SubstractCash(int type);
  // A weapon bought for a slot (1 primary, 2 secondary, 3 special) at its catalogue
  // index; the one equipped in the slot is free. Out of the catalogue, nothing is charged.
  void BuyWeapon(int type, int index, bool equipped);
  void RewardLeaderPoints(int pointsToReward);
  // A pop-up template on the match canvas, at the place its anchors give it.
  engine::GameObject* ShowPopup(const std::string& templateName);
  void SaveGame();
  void AllowSave();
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

  // The room clock as the round arithmetic reads it (single precision).
  float NetTimeNow() const;
  // The local member's name on the service.
  std::string LocalName() const;

 private:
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
};

// Match controller: start-up, the per-frame and per-step work, and the menus.
#include "match/RoomController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "match/MatchKeys.h"
#include "match/RoundClock.h"
#include "net/client/NetClient.h"
#include "net/client/NetTime.h"
#include "net/client/NetView.h"
#include "player/FPSMouseLook.h"
#include "profile/GameController.h"
#include "settings/GameSettings.h"
#include "settings/OptionsSettings.h"
#include "ui/BuyMenu.h"
#include "ui/MultiplayerChat.h"
#include "ui/RoomUI.h"
#include "ui/Scoreboard.h"

void RoomController::Awake() {
  if (net::NetView* view = netView()) {
    view->RegisterTypedCall<std::string, std::string, std::string, int32_t, int32_t>(
        "PostActivityRemote", [this](const std::string& left, const std::string& middle, const std::string& right,
                                     int32_t leftColor, int32_t rightColor, const net::MessageInfo&) {
          PostActivityRemote(left, middle, right, leftColor, rightColor);
        });
  }
}

void RoomController::Start() { StartRoutine("StartUp", StartUp()); }

void RoomController::OnDestroy() {
  if (GameSettings::rc == this) GameSettings::menuOpened = false;
}

float RoomController::NetTimeNow() const { return static_cast<float>(net::NetTime::Now(engine())); }

net::NetPlayer* RoomController::LocalPlayer() const { return client() != nullptr ? client()->localPlayer() : nullptr; }

net::NetRoom* RoomController::CurrentRoom() const { return client() != nullptr ? client()->currentRoom() : nullptr; }

std::string RoomController::LocalName() const {
  net::NetPlayer* local = LocalPlayer();
  return local != nullptr ? local->nickname() : std::string();
}

// Five steps, each after the end of the previous frame, so the scene and the
// controller's siblings are complete before the next one reads them.
engine::Routine RoomController::StartUp() {
  if (client() != nullptr) client()->SetMessageQueueRunning(true);
  if (net::NetView* view = netView()) view->SetViewId(kViewId);
  GameSettings::rc = this;
  GameSettings::menuOpened = true;
  showScoreBoard = true;
  eneteredBuySpot = leavingRoom = showBuyMenu = showOptions = false;
  showFPS = true;
  timeToPurchase = 0;
  redScreenFade = hitTopFade = hitBottomFade = hitLeftFade = hitRightFade = 0.0f;
  doingHitDetector = false;
  const GameController& profile = GameController::Instance();
  const int money = 300 + (profile.whichDailyBonus == 1 ? profile.rewardValue : 0);
  SetCash(money);
  startMoney = totalCash;
  currentAddingCashColor = addingColorFadeTo;
  currentTotalCashColor = GameSettings::HUDColor;
  StartUpFindComponents();
  co_await engine::EndOfFrame();

  StartUpWriteLocalProperties();
  co_await engine::EndOfFrame();

  StartUpRoundState();
  co_await engine::EndOfFrame();

  StartUpReadRoom();
  co_await engine::EndOfFrame();

  doneSetup = true;
  if (roomUi) roomUi->AddMobileButtons();
}

void RoomController::StartUpFindComponents() {
  mc = gameObject().GetComponent<MultiplayerChat>();
  os = gameObject().GetComponent<OptionsSettings>();
  sb = gameObject().GetComponent<Scoreboard>();
  bm = gameObject().GetComponent<BuyMenu>();
  audioSource = gameObject().GetComponent<engine::AudioSource>();
  if (os) os->rc = this;
  if (sb) sb->rc = this;
  if (welcomeCamera) {
    if (auto* look = welcomeCamera->GetComponent<FPSMouseLook>()) look->AssignTarget(nullptr);
  }
}

void RoomController::StartUpWriteLocalProperties() {
  myPing = client() != nullptr ? client()->GetPing() : 0;
  if (net::NetPlayer* local = LocalPlayer()) {
    local->SetCustomProperties(
        {{keys::kKills, 0}, {keys::kDeaths, 0}, {keys::kPing, myPing}, {keys::kTeam, 0}, {keys::kPlayerHP, -1}});
  }
  RefreshPlayerList();
  if (welcomeCamera) {
    welcomeCameraTransform = welcomeCamera;
    defaultCamPos = welcomeCamera->transform().position();
    defaultCamRot = welcomeCamera->transform().rotation();
  }
}

void RoomController::StartUpRoundState() {
  net::NetRoom* room = CurrentRoom();
  if (room == nullptr) return;
  if (client()->isMasterClient()) {
    currentGameStatus = 0;
    referenceTime = NetTimeNow();
    room->SetCustomProperties({{keys::kReferenceTime, referenceTime},
                               {keys::kGameStatus, 0},
                               {keys::kTeamAScore, 0},
                               {keys::kTeamBScore, 0}});
  } else {
    // A non-master reads what the master wrote in its own start-up; a room
    // without those keys yet reads as a running round with no reference time,
    // which the master repairs in its next step.
    referenceTime = room->customProperties().GetFloat(keys::kReferenceTime).value_or(0.0f);
    currentGameStatus = room->customProperties().GetInt(keys::kGameStatus).value_or(0);
  }
}

void RoomController::StartUpReadRoom() {
  net::NetRoom* room = CurrentRoom();
  if (room == nullptr) return;
  const net::PropertyTable& props = room->customProperties();
  currentGameMode = props.GetString(keys::kGameMode).value_or("");
  roundDuration = props.GetFloat(keys::kRoundDuration).value_or(0.0f);
  GetTeamScores();
  previousGameStatus = currentGameStatus;
  currentKillLimit = props.GetInt(keys::kKillLimit).value_or(-1);
  winningPlayer = client()->ResolvePlayer(props.Find(keys::kWinningPlayer));
  PostActivityRemote("", LocalName() + " joined room", "", 0, 0);
  InvokeRepeating("RefreshPing", 3.5f, 3.5f, [this] { RefreshPing(); });
  GameSettings::currentGameMode = currentGameMode;
  isRpgOnly = props.GetBool(keys::kRpgOnly).value_or(false);
  isSniperOnly = props.GetBool(keys::kSniperOnly).value_or(false);
  if (props.Has(keys::kPistolOnly)) isPistolOnly = props.GetBool(keys::kPistolOnly).value_or(false);
  isArms = props.GetBool(keys::kIsArms).value_or(false);
  if (isArms) ResetArmsRace();
}

void RoomController::Update() {
  if (!doneSetup) return;
  if (os) os->SetEnabled(showOptions);
  if (sb) sb->SetEnabled(showScoreBoard);
  if (bm) bm->SetEnabled(showBuyMenu);
  const bool chatOpen = mc && mc->chatState != MultiplayerChat::ChatState::None;
  GameSettings::menuOpened = showScoreBoard || showBuyMenu || chatOpen || showOptions;
  if (!ourPlayer) eneteredBuySpot = false;
  distance += (5.0f - distance) * engine::math::Clamp01(10.5f * time().deltaTime());
}

void RoomController::FixedUpdate() {
  if (!doneSetup) return;
  AgeActionReports(time().fixedDeltaTime());
  const float elapsed = RoundClock::ElapsedSeconds(NetTimeNow(), referenceTime);
  if (currentGameStatus != 0) {
    StepPostRound(elapsed);
  } else {
    StepRunningRound(elapsed);
  }
}

void RoomController::StepPostRound(float elapsed) {
  currentRoundTime = 15.0f - elapsed;
  roundTimeString = isArms ? "1/9" : "00:00";
  if (rewardWin) {
    if (isArms) ResetArmsRace();
    rewardWin = false;
    GameController::Instance().ShowInterstitial();
    RewardIfWinner();
  }
  if (client() != nullptr && client()->isMasterClient() && currentRoundTime < 1.0f) ResetGameStatus(0, nullptr);
}

void RoomController::StepRunningRound(float elapsed) {
  currentRoundTime = isArms ? 1000.0f : roundDuration - elapsed;
  const std::string clock = RoundClock::Format(currentRoundTime, &minutes, &seconds);
  roundTimeString = isArms ? std::to_string(currentWeapon) + "/9" : clock;
  if (client() == nullptr || !client()->isMasterClient()) return;

  HandOverOnBadPing();
  if (currentRoundTime < 1.0f && NetTimeNow() > 0.0f && referenceTime > 0.0f) {
    int status = 3;
    net::NetPlayer* winner = nullptr;
    if (currentGameMode == "TDM") {
      GetTeamScores();
      if (teamAScore < teamBScore) status = 2;
      if (teamBScore < teamAScore) status = 1;
    }
    if (currentGameMode == "FFA") {
      RefreshPlayerList();
      winner = teamAPlayers.empty() ? nullptr : teamAPlayers.front();
    }
    ResetGameStatus(status, winner);
  } else if (referenceTime < 1.0f) {
    referenceTime = NetTimeNow();
    if (net::NetRoom* room = CurrentRoom()) room->SetCustomProperties({{keys::kReferenceTime, referenceTime}});
    engine::Log::Info("Reference time missing, setting it again");
  }
}

void RoomController::HandOverOnBadPing() {
  const std::vector<net::NetPlayer*> members = client()->playerList();
  if (myPing <= 1000 || members.size() < 2) return;
  for (net::NetPlayer* member : members) {
    if (member->isMasterClient()) continue;
    if (masterChange) {
      client()->SetMasterClient(member);
      masterChange = false;
      Invoke("AllowBeeingAMaster", 10.0f, [this] { AllowBeeingAMaster(); });
    }
    return;
  }
}

void RoomController::ShowScoreboard() {
  showBuyMenu = false;
  showOptions = false;
  showScoreBoard = !showScoreBoard;
  if (showScoreBoard) RefreshPlayerList();
}

void RoomController::OnShowScroeBoardClick() {
  if (mc && mc->chatState != MultiplayerChat::ChatState::None) return;
  ShowScoreboard();
}

void RoomController::OpenBuyMenu() {
  if (!ourPlayer || timeToPurchase <= 0) return;
  net::NetPlayer* local = LocalPlayer();
  if (local == nullptr || local->customProperties().GetInt(keys::kTeam).value_or(0) == 0) return;
  showScoreBoard = false;
  showOptions = false;
  showBuyMenu = !showBuyMenu;
  if (bm) bm->buySection = BuyMenu::BuySection::Primary;
}

void RoomController::LeaveRoom() {
  leavingRoom = true;
  if (client() != nullptr) client()->LeaveRoom();
}

void RoomController::OnLeftRoom() { engine().scenes().LoadScene(0); }

// Match controller: start-up, the per-frame work, the per-step dispatch, the
// menus and leaving.
#include "match/RoomController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "net/client/NetClient.h"
#include "net/client/NetTime.h"
#include "net/client/NetView.h"
#include "player/FPSMouseLook.h"
#include "profile/GameController.h"
#include "rules/GameSettings.h"
#include "rules/KillFeed.h"
#include "rules/MatchCash.h"
#include "rules/MatchKeys.h"
#include "rules/RoundClock.h"

void RoomController::Awake() {
  // The system may end an app in the background without a word: the held profile
  // save and the preferences are written as it goes there.
  backgroundSubscription_ = engine().backgroundChanged.Subscribe([this](bool background) {
    if (!background) return;
    SaveIfPending();
    engine::Prefs::Global().Save();
  });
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
  // The room is left (or the program ends): nothing held back by the save limit is lost.
  SaveIfPending();
  if (GameSettings::rc.Get() == static_cast<MatchView*>(this)) GameSettings::menuOpened = false;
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
  showScoreBoard_ = true;
  eneteredBuySpot = hud_.leavingRoom = showBuyMenu_ = showOptions_ = false;
  hud_.showFPS = true;
  round_.timeToPurchase = 0;
  hud_.redScreenFade = hud_.hitTopFade = hud_.hitBottomFade = hud_.hitLeftFade = hud_.hitRightFade = 0.0f;
  hud_.doingHitDetector = false;
  const GameController& profile = GameController::Instance();
  SetCash(MatchCash::StartMoney(profile.whichDailyBonus, profile.rewardValue));
  startMoney_ = hud_.totalCash;
  hud_.currentAddingCashColor = addingColorFadeTo_;
  hud_.currentTotalCashColor = GameSettings::HUDColor;
  StartUpFindComponents();
  co_await engine::EndOfFrame();

  StartUpWriteLocalProperties();
  co_await engine::EndOfFrame();

  StartUpRoundState();
  co_await engine::EndOfFrame();

  StartUpReadRoom();
  co_await engine::EndOfFrame();

  doneSetup = true;
  setUpDone.Raise();
}

void RoomController::StartUpFindComponents() {
  audioSource = gameObject().GetComponent<engine::AudioSource>();
  cameraMouseLook = welcomeCamera ? welcomeCamera->GetComponent<FPSMouseLook>() : nullptr;
  if (cameraMouseLook) cameraMouseLook->AssignTarget(nullptr);
}

void RoomController::StartUpWriteLocalProperties() {
  myPing_ = client() != nullptr ? client()->GetPing() : 0;
  if (net::NetPlayer* local = LocalPlayer()) {
    local->SetCustomProperties(
        {{keys::kKills, 0}, {keys::kDeaths, 0}, {keys::kPing, myPing_}, {keys::kTeam, 0}, {keys::kPlayerHP, -1}});
  }
  RefreshPlayerList();
  if (welcomeCamera) {
    welcomeCameraTransform_ = welcomeCamera;
    defaultCamPos_ = welcomeCamera->transform().position();
    defaultCamRot_ = welcomeCamera->transform().rotation();
  }
}

void RoomController::StartUpRoundState() {
  net::NetRoom* room = CurrentRoom();
  if (room == nullptr) return;
  if (client()->isMasterClient()) {
    SetState(RoundStatus::Running);
    referenceTime_ = NetTimeNow();
    room->SetCustomProperties({{keys::kReferenceTime, referenceTime_},
                               {keys::kGameStatus, ToWire(RoundStatus::Running)},
                               {keys::kTeamAScore, 0},
                               {keys::kTeamBScore, 0}});
  } else {
    // A non-master reads what the master wrote in its own start-up; a room
    // without those keys yet reads as a running round with no reference time,
    // which the master repairs in its next step.
    referenceTime_ = room->customProperties().GetFloat(keys::kReferenceTime).value_or(0.0f);
    const int wire = room->customProperties().GetInt(keys::kGameStatus).value_or(ToWire(RoundStatus::Running));
    SetState(RoundStatusFromWire(wire).value_or(RoundStatus::Running));
  }
}

void RoomController::StartUpReadRoom() {
  net::NetRoom* room = CurrentRoom();
  if (room == nullptr) return;
  const net::PropertyTable& props = room->customProperties();
  currentGameMode = props.GetString(keys::kGameMode).value_or("");
  round_.roundDuration = props.GetFloat(keys::kRoundDuration).value_or(0.0f);
  GetTeamScores();
  previousGameStatus_ = round_.currentGameStatus;
  round_.currentKillLimit = props.GetInt(keys::kKillLimit).value_or(-1);
  round_.winningPlayer = client()->ResolvePlayer(props.Find(keys::kWinningPlayer));
  PostActivityRemote("", KillFeed::JoinedRoomText(LocalName()), "", 0, 0);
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
  // The menus themselves follow these flags (MatchMenus, on the screens' side).
  GameSettings::menuOpened = showScoreBoard_ || showBuyMenu_ || showOptions_;
  if (!ourPlayer) eneteredBuySpot = false;
  distance += (5.0f - distance) * engine::math::Clamp01(10.5f * time().deltaTime());
}

void RoomController::FixedUpdate() {
  if (!doneSetup) return;
  AgeActionReports(time().fixedDeltaTime());
  const float elapsed = RoundClock::ElapsedSeconds(NetTimeNow(), referenceTime_);
  if (IsRoundOver(round_.currentGameStatus)) {
    StepPostRound(elapsed);
  } else {
    StepRunningRound(elapsed);
  }
}

void RoomController::ShowScoreboard() {
  showBuyMenu_ = false;
  showOptions_ = false;
  showScoreBoard_ = !showScoreBoard_;
  if (showScoreBoard_) RefreshPlayerList();
}

void RoomController::OnShowScroeBoardClick() { ShowScoreboard(); }

void RoomController::OpenMenu(Menu menu) {
  showScoreBoard_ = menu == Menu::Scoreboard;
  showBuyMenu_ = menu == Menu::BuyMenu;
  showOptions_ = menu == Menu::Options;
}

void RoomController::CloseMenu(Menu menu) {
  switch (menu) {
    case Menu::Scoreboard: showScoreBoard_ = false; break;
    case Menu::BuyMenu: showBuyMenu_ = false; break;
    case Menu::Options: showOptions_ = false; break;
  }
}

void RoomController::CloseMenus() { showScoreBoard_ = showBuyMenu_ = showOptions_ = false; }

void RoomController::OpenBuyMenu() {
  if (!ourPlayer || round_.timeToPurchase <= 0) return;
  net::NetPlayer* local = LocalPlayer();
  if (local == nullptr || local->customProperties().GetInt(keys::kTeam).value_or(0) == 0) return;
  showScoreBoard_ = false;
  showOptions_ = false;
  showBuyMenu_ = !showBuyMenu_;
  buyMenuToggled.Raise();
}

void RoomController::LeaveRoom() {
  hud_.leavingRoom = true;
  SaveIfPending();
  if (client() != nullptr) client()->LeaveRoom();
}

void RoomController::OnLeftRoom() {
  SaveIfPending();
  // Out of the room with no connection: the link was lost for longer than the
  // seat is held (an app away too long in the background, a network gone). The
  // lobby says so rather than opening as if the player had left.
  if (client() != nullptr && client()->state() == net::ClientState::Disconnected) {
    GameSettings::errorText = "Connection lost, the match could not be resumed";
  }
  engine().scenes().LoadScene(0);
}

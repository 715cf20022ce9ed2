// The lobby controller: its creation sequence, per-frame work, options, data
// reset, weapon-restriction toggles and the error banner.
#include "lobby/ConnectMenu.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/PanelAnimator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Prefs.h"
#include "lobby/LobbyChoices.h"
#include "lobby/MenuResolution.h"
#include "lobby/ServerTime.h"
#include "net/client/NetClient.h"
#include "net/protocol/Messages.h"
#include "profile/DeviceClock.h"
#include "profile/GameController.h"
#include "profile/OnlineServices.h"
#include "rules/GameMode.h"
#include "rules/GameSettings.h"
#include "rules/LobbyRules.h"
#include "ui/KeyBindings.h"
#include "ui/OptionsSettings.h"

namespace {
// Starts the lobby and runs the parts its other aspects share. Awake fills in the nickname,
// choices and screen before it turns to the player profile, and Update then passes each frame to
// the room browser, the loading step or the chest hit test according to currentWindow, loadingMap
// and the bonus window. Scene references are tested before use, so a missing window or label is
// skipped. The restriction toggles act as a group of which at most one stays on after a handler
// has switched one on.
constexpr float kErrorBannerSeconds = 2.5f;
constexpr double kBackgroundSeconds = 45.0;

void SetActive(const ConnectMenu::ObjectRef& object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

// Out of line: the room entries of the state are complete only here.
ConnectMenu::ConnectMenu() = default;
ConnectMenu::~ConnectMenu() = default;

void ConnectMenu::Awake() {
  engine().DontDestroyOnLoad(&gameObject());
  currentWindow = CurrentWindow::Main;
  os_ = gameObject().GetComponent<OptionsSettings>();
  if (os_) os_->cm = this;
  engine().scenes().AddLoadedListener(this,
                                      [this](const engine::SceneInfo& scene) { OnSceneLoaded(scene.buildIndex); });
  if (!GameSettings::errorText.empty()) state_.loadingMap = true;
  // Back from a practice room: its server and bots have done their part.
  StopPractice();
  // A member whose application goes to the background keeps the seat this long.
  if (net::NetClient* client = net::NetClient::Of(engine())) client->SetBackgroundTimeout(kBackgroundSeconds);
  engine::Screen::Of(engine()).SetLockState(engine::CursorLockMode::None);
  engine::Screen::Of(engine()).SetCursorVisible(true);
  state_.roomName = LobbyRules::ProposedRoomName(roomsNames, engine::Random::Global());
  ResolveNickname();
  RestoreChoices();
  RequestServerTime();
  SetUpScreen();
  GameController& profile = GameController::Instance();
  // One lobby shows the profile's leader points: the first, until it is destroyed.
  if (profile.leaderPointsShown.subscriberCount() == 0) {
    leaderPointsShown_ =
        profile.leaderPointsShown.Subscribe([this](const std::string& text) { ShowLeaderPoints(text); });
  }
  profile.AuthenticateUser();
  SetActive(messageGo, false);
  profile.GetData();
  if (const std::string serviceName = profile.PlayerName(); !serviceName.empty()) {
    state_.playerName = AcceptedPlayerName(serviceName);
  }
  profile.SetupAds();
}

void ConnectMenu::RequestServerTime() {
  if (OnlineServices* online = OnlineServices::Of(engine())) {
    ServerTime::GetServerTime(online->worker());
  } else {
    // No time service to ask: the same fallback as an unreachable one.
    GameController::Instance().dateNow = DeviceClock::UtcNow();
  }
}

void ConnectMenu::ResolveNickname() {
  engine::Prefs& prefs = engine::Prefs::Global();
  state_.playerName = LobbyRules::GuestName(engine::Random::Global());
  if (prefs.HasKey(LobbyChoices::kPlayerNamePrefsName))
    state_.playerName = prefs.GetString(LobbyChoices::kPlayerNamePrefsName);
  state_.playerName = AcceptedPlayerName(state_.playerName);
  prefs.SetString(LobbyChoices::kPlayerNamePrefsName, state_.playerName);
  prefs.Save();
}

// A name that is empty, holds bad words or hides characters (direction
// overrides, zero-width or control characters) is replaced by a guest name.
std::string ConnectMenu::AcceptedPlayerName(const std::string& name) {
  if (name.empty()) return LobbyRules::GuestName(engine::Random::Global());
  const std::vector<ProfanityMatch> found = Filter().FindNameMatches(name);
  if (found.empty()) return name;
  // The name itself is not logged: it may hold control characters.
  const bool hidden = found.front().kind == ProfanityCheck::Hidden;
  engine::Log::Warning(std::string("Player name refused (") +
                       (hidden ? "invisible or control characters" : "a listed word") + "): playing as a guest");
  return LobbyRules::GuestName(engine::Random::Global());
}

void ConnectMenu::RestoreChoices() {
  engine::Prefs& prefs = engine::Prefs::Global();
  const auto stored = [&](const std::string& key) {
    return prefs.HasKey(key) ? std::optional<int>(prefs.GetInt(key)) : std::nullopt;
  };
  state_.selectedMap =
      LobbyRules::RestoredIndex(stored(LobbyChoices::kSelectedMapPrefsName), static_cast<int>(availableMaps.size()));
  SelectMapLimits();
  state_.selectedPlayerLimit = static_cast<int>(state_.playerLimits.size()) - 1;
  state_.selectedGameMode =
      LobbyRules::RestoredIndex(stored(LobbyChoices::kGameModePrefsName), static_cast<int>(GameMode::kAll.size()));
}

void ConnectMenu::SetUpScreen() {
  engine::Screen& screen = engine::Screen::Of(engine());
  const engine::Resolution device = screen.currentResolution();
  const engine::Resolution menu = MenuResolution(device.width, device.height);
  screen.SetResolution(menu.width, menu.height, fullScreen);
  screen.SetTargetFrameRate(60);
}

void ConnectMenu::OnDestroy() { leaderPointsShown_.Reset(); }

void ConnectMenu::Update() {
  // A key capture of the settings takes its Escape itself.
  if (engine::Input::Of(engine()).GetKeyDown(engine::KeyCode::Escape) &&
      !KeyBindings::KeyboardTaken(engine().time().frameCount())) {
    BackOut();
  }
  if (currentWindow == CurrentWindow::PlayNow) UpdateRoomBrowser();
  if (state_.loadingMap) UpdateLoading();
  if (dailyBonusesMenu && dailyBonusesMenu->activeInHierarchy()) {
    if (const auto released = PrimaryPointerReleased()) ChestHitTest(*released);
  }
}

void ConnectMenu::OnButtonPlayClick() {
  SetActive(playFirstScreen, false);
  OfflineSaveSelect();
}

void ConnectMenu::OfflineSaveSelect() {
  SetActive(blocker, false);
  ShowRoomsMenu();
}

void ConnectMenu::OnButtonOptionsClick() {
  // Leaving PlayNow also stops Update from running the room browser while the options are open.
  currentWindow = CurrentWindow::Options;
  if (!options) return;
  options->SetActive(true);
  engine::PanelAnimator::MoveIn(*options, true);
}

void ConnectMenu::OnButtonOptionsClose() {
  currentWindow = CurrentWindow::Main;
  SetActive(settingsWindow, false);
  // The settings may have given the player a new nickname.
  ResolveNickname();
  if (options) engine::PanelAnimator::MoveOut(*options, true);
}

void ConnectMenu::OnAchievements() { GameController::Instance().ShowAchievementsUI(); }

void ConnectMenu::OnHighScores() { GameController::Instance().ShowLeaderboardUI(); }

// Wipes every stored preference, the nickname and remembered choices included. The members already
// loaded from them keep their values until they are next read.
void ConnectMenu::DeleteAllData() {
  engine::Prefs::Global().DeleteAll();
  engine::Prefs::Global().Save();
}

// The weapon-restriction toggles. Switching the others off goes without their own
// handlers: the end state is the same and no handler runs inside another.
namespace {
// The list may include keep itself, so each handler passes the whole group; null entries stand for
// toggles the scene lacks.
void SwitchOffOthers(engine::Toggle* keep, std::initializer_list<engine::Toggle*> all) {
  for (engine::Toggle* toggle : all) {
    if (toggle != nullptr && toggle != keep) toggle->SetIsOnWithoutNotify(false);
  }
}
bool IsOn(const engine::Handle<engine::Toggle>& toggle) { return toggle && toggle->isOn(); }
}  // namespace

void ConnectMenu::ShowKillLimitSelectorForMode() {
  SetActive(killLimitSelector, GameMode::IsFreeForAll(GameMode::kAll[static_cast<size_t>(state_.selectedGameMode)]));
}

// Runs when the toggle goes on and when it goes off. Going off changes no other toggle, so all
// four may be off, which means no restriction is chosen.
void ConnectMenu::OnToogleRpgChanged() {
  if (IsOn(rpgOnly)) {
    SwitchOffOthers(rpgOnly.Get(), {rpgOnly.Get(), sniperOnly.Get(), pistolOnly.Get(), armsRace.Get()});
    // The arms race may have hidden the selector, and switching it off silently skips the handler
    // that would bring it back.
    ShowKillLimitSelectorForMode();
  }
  UpdateRestrictionArt();
}

void ConnectMenu::OnToogleSniperChanged() {
  if (IsOn(sniperOnly)) {
    SwitchOffOthers(sniperOnly.Get(), {rpgOnly.Get(), sniperOnly.Get(), pistolOnly.Get(), armsRace.Get()});
    ShowKillLimitSelectorForMode();
  }
  UpdateRestrictionArt();
}

void ConnectMenu::OnTooglePistolChanged() {
  if (IsOn(pistolOnly)) {
    SwitchOffOthers(pistolOnly.Get(), {rpgOnly.Get(), sniperOnly.Get(), pistolOnly.Get(), armsRace.Get()});
    ShowKillLimitSelectorForMode();
  }
  UpdateRestrictionArt();
}

// Unlike the other three, this handler acts on going off as well, since the selector it hid has to
// return if the mode uses one.
void ConnectMenu::OnToogleArmsChanged() {
  if (IsOn(armsRace)) {
    SwitchOffOthers(armsRace.Get(), {rpgOnly.Get(), sniperOnly.Get(), pistolOnly.Get(), armsRace.Get()});
    SetActive(killLimitSelector, false);  // an arms race counts its own kills
  } else {
    ShowKillLimitSelectorForMode();
  }
  // Refreshes the art of all four, because the toggles switched off silently did not run their own
  // handlers.
  UpdateRestrictionArt();
}

// Each "off" picture is the reverse of its toggle; a missing toggle counts as off, so its picture
// shows.
void ConnectMenu::UpdateRestrictionArt() {
  SetActive(rpgOff, !IsOn(rpgOnly));
  SetActive(sniperOff, !IsOn(sniperOnly));
  SetActive(pistolOff, !IsOn(pistolOnly));
  SetActive(armsOff, !IsOn(armsRace));
}

void ConnectMenu::ShowAndHideError(const std::string& text) { StartRoutine("ShowAndHideError", ErrorBanner(text)); }

// Takes the text by value so that the routine owns its copy and does not depend on the caller's
// string, whenever its body runs.
engine::Routine ConnectMenu::ErrorBanner(std::string text) {
  // The unsigned char parameter matters: passing a negative char to toupper is undefined, and
  // bytes of non-ASCII UTF-8 text are negative where char is signed.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  SetActive(errorBanner, true);
  if (erroMessageText) erroMessageText->text = text;
  co_await engine::Seconds(kErrorBannerSeconds);
  SetActive(errorBanner, false);
}

void ConnectMenu::ShowLeaderPoints(const std::string& text) {
  state_.leaderPointText = text;
  if (leaderPointLabel) leaderPointLabel->text = text;
}

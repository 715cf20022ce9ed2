// Round result banner.
#include "ui/MultiplayerChat.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "match/RoomController.h"
#include "net/client/NetPlayer.h"
#include "rules/GameMode.h"
#include "rules/GameSettings.h"

namespace {
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}
}  // namespace

void MultiplayerChat::Start() {
  chatState = ChatState::None;
  rc = gameObject().GetComponent<RoomController>();
  audioSourceTouse = gameObject().GetComponent<engine::AudioSource>();
}

void MultiplayerChat::Update() {
  if (!rc) return;
  const RoomController& r = *rc;
  const std::string secondsLeft = std::to_string(static_cast<int>(r.round().currentRoundTime));
  if (r.IsTeamMode()) {
    switch (r.round().currentGameStatus) {
      case RoundStatus::TeamOneWon:
        ShowBanner(GameSettings::teamAName + " Won\n" + secondsLeft, GameSettings::teamAColor,
                   GameSettings::ourTeam == 1 ? winSound : lostSound, true);
        return;
      case RoundStatus::TeamTwoWon:
        ShowBanner(GameSettings::teamBName + " Won\n" + secondsLeft, GameSettings::teamBColor,
                   GameSettings::ourTeam == 2 ? winSound : lostSound, true);
        return;
      case RoundStatus::Decided: ShowBanner("Draw\n" + secondsLeft, GameSettings::drawColor, nullptr, true); return;
      case RoundStatus::Running: HideBanner(); return;
    }
  }
  if (r.currentGameMode == GameMode::kFreeForAll && r.round().currentGameStatus == RoundStatus::Decided) {
    if (r.round().winningPlayer != nullptr) {
      const bool localWon = r.round().winningPlayer->nickname() == r.LocalName();
      ShowBanner(r.round().winningPlayer->nickname() + " Won\n" + secondsLeft, GameSettings::teamAColor,
                 localWon ? winSound : lostSound, true);
    } else {
      ShowBanner("No winning player", GameSettings::drawColor, lostSound, true);
    }
    return;
  }
  HideBanner();
}

void MultiplayerChat::ShowBanner(const std::string& text, const engine::Color& color, const engine::AudioClipPtr& sound,
                                 bool playsOnce) {
  if (banner && !banner->activeSelf()) banner->SetActive(true);
  winText = Upper(text);
  winTextColor = color;
  if (winTextWidget) {
    winTextWidget->text = winText;
    winTextWidget->color = color;
  }
  if (!playsOnce || !showScoreOnce || rc->round().currentRoundTime <= 2.0f) return;
  if (sound && audioSourceTouse) {
    audioSourceTouse->clip = sound;
    audioSourceTouse->Play();
  }
  StartRoutine("DisableEnableShowCorebord", DisableEnableShowCorebord(rc->round().currentRoundTime));
}

void MultiplayerChat::HideBanner() {
  if (banner && banner->activeSelf()) banner->SetActive(false);
}

engine::Routine MultiplayerChat::DisableEnableShowCorebord(float howMuch) {
  showScoreOnce = false;
  if (rc && !rc->showScoreBoard()) {
    rc->OpenMenu(RoomController::Menu::Scoreboard);
    rc->RefreshPlayerList();
  }
  co_await engine::Seconds(howMuch - 1.0f);
  if (rc && rc->showScoreBoard()) {
    rc->CloseMenus();
  }
  co_await engine::Seconds(1.0);
  showScoreOnce = true;
}

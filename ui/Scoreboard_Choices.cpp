// Scoreboard: the buttons, the character and title choice, the advertisement.
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "match/RoomController.h"
#include "net/client/NetClient.h"
#include "profile/GameController.h"
#include "rules/ScoreboardRules.h"
#include "ui/Scoreboard.h"

namespace {

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

constexpr float kRewardNoticeSeconds = 5.0f;

}  // namespace

void Scoreboard::LockCheck(bool withChange) {
  for (const auto& preview : previewPoliticians) Show(preview, false);
  Show(respawnButton, true);
  Show(achevmentMessage, false);
  GameController& profile = GameController::Instance();
  if (ScoreboardRules::IsPoliticianLocked(profile.politicianNr, charInfo, profile.isCharUnlocked)) {
    Show(achevmentMessage, true);
    Show(respawnButton, false);
    if (withChange) {
      profile.politicianNr = 0;
      Show(achevmentMessage, false);
      Show(respawnButton, true);
    }
  }
  // A profile that never chose shows the first politician.
  if (profile.politicianNr < 0) profile.politicianNr = 0;
  const int shown = profile.politicianNr;
  if (shown < static_cast<int>(previewPoliticians.size())) Show(previewPoliticians[static_cast<size_t>(shown)], true);
}

void Scoreboard::OnTeamAClick() {
  LockCheck(true);
  if (rc) rc->PrepareRespawn(1, true, GameController::Instance().politicianNr);
}

void Scoreboard::OnTeamBClick() {
  LockCheck(true);
  if (rc) rc->PrepareRespawn(2, true, GameController::Instance().politicianNr);
}

void Scoreboard::OnJoinFFAClick() {
  LockCheck(true);
  if (rc) rc->PrepareRespawn(1, true, GameController::Instance().politicianNr);
}

void Scoreboard::OnSpectClick() {
  if (rc) rc->PrepareRespawn(0, true, -1);
}

void Scoreboard::OnOptionsClick() {
  if (!rc) return;
  rc->OpenMenu(RoomController::Menu::Options);
}

void Scoreboard::OnLeaveClick() {
  if (rc) rc->LeaveRoom();
}

void Scoreboard::OnCloseClick() {
  if (rc) rc->CloseMenu(RoomController::Menu::Scoreboard);
}

void Scoreboard::OnCharSelectClick() {
  HideLayout();
  Show(OfferMenu, false);
  Show(selectCharacterWindow, true);
  Show(cameraTouse, true);
  Show(mainCanvas, false);
}

void Scoreboard::OnCharSelectBack() {
  if (rc && rc->client() != nullptr && rc->client()->inRoom()) ShowLayout();
  LockCheck(true);
  Show(selectCharacterWindow, false);
  Show(cameraTouse, false);
  Show(mainCanvas, true);
}

void Scoreboard::OnPolNextClick() {
  GameController& profile = GameController::Instance();
  const int count = rc ? static_cast<int>(rc->playerPrefabOptions.size()) : 0;
  profile.politicianNr = ScoreboardRules::StepPolitician(profile.politicianNr, 1, count);
  LockCheck(false);
}

void Scoreboard::OnPolBackClick() {
  GameController& profile = GameController::Instance();
  const int count = rc ? static_cast<int>(rc->playerPrefabOptions.size()) : 0;
  profile.politicianNr = ScoreboardRules::StepPolitician(profile.politicianNr, -1, count);
  LockCheck(false);
}

void Scoreboard::OnTitleButton(int which) {
  GameController& profile = GameController::Instance();
  const int owned = static_cast<int>(profile.titlesOwned.size());
  titleNr = ScoreboardRules::StepTitle(titleNr, which, owned);
  profile.titleNr = titleNr < 0 ? -1 : profile.titlesOwned[static_cast<size_t>(titleNr)];
  if (titleText) {
    titleText->text = profile.titleNr < 0 ? "NO TITLE" : std::string(GameController::TitleName(profile.titleNr));
  }
}

void Scoreboard::OnOfferClick() { Show(OfferMenu, true); }

void Scoreboard::OnWatchVideoClick() {
  GameController& profile = GameController::Instance();
  profile.CallBackRewardAd = [board = engine::Handle<Scoreboard>(this)] {
    if (board) board->CallBackRewardAd();
  };
  profile.ShowRewardedAd();
}

void Scoreboard::CallBackRewardAd() { StartRoutine("ConfirmReward", ConfirmReward()); }

engine::Routine Scoreboard::ConfirmReward() {
  Show(OfferMenu, false);
  Show(gameMode == 1 ? OfferButtonTDM : OfferButtonFFA, false);
  Show(callBackRewardMenu, true);
  co_await engine::Seconds(kRewardNoticeSeconds);
  Show(callBackRewardMenu, false);
}

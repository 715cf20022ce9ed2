// The advertisement between rounds.
#include "ui/BetweenRoundsAd.h"

#include "engine/core/Engine.h"
#include "match/RoomController.h"
#include "profile/GameController.h"
#include "profile/HouseAd.h"
#include "rules/RoundEndAd.h"
#include "rules/RoundRules.h"
#include "ui/HouseAdPanel.h"

void BetweenRoundsAd::Start() { rc_ = gameObject().GetComponent<RoomController>(); }

void BetweenRoundsAd::Update() {
  if (!rc_) return;
  const RoomController::RoundShown& round = rc_->round();
  const bool running = !IsRoundOver(round.currentGameStatus);
  const float left = round.currentRoundTime;
  if (panel_ && RoundEndAd::MustClose(running, left)) Close();
  if (running) {
    shownThisRound_ = false;
    scoreboardWasOpen_ = false;
    return;
  }
  if (!shownThisRound_) OpenWhenDue(RoundRules::kPostRoundSeconds - left, left);
  // The player closed it: the scoreboard it hid comes back for the rest of the phase.
  if (!panel_ && scoreboardWasOpen_) {
    scoreboardWasOpen_ = false;
    if (!RoundEndAd::MustClose(running, left)) rc_->OpenMenu(RoomController::Menu::Scoreboard);
  }
}

void BetweenRoundsAd::OpenWhenDue(float sinceEnd, float left) {
  GameController& profile = GameController::Instance();
  const std::shared_ptr<HouseAd>& ad = profile.interstitialAd;
  if (!ad || !ad->CanShowAd()) return;
  if (!RoundEndAd::MayOpen(sinceEnd, left, ad->offer().seconds)) return;
  shownThisRound_ = true;
  profile.ShowInterstitial();
  panel_ = engine().FindObjectOfType<HouseAdPanel>();
  if (!panel_) return;
  // The advertisement never covers the scoreboard: the scoreboard steps aside.
  scoreboardWasOpen_ = rc_->showScoreBoard();
  if (scoreboardWasOpen_) rc_->CloseMenu(RoomController::Menu::Scoreboard);
}

void BetweenRoundsAd::Close() {
  if (HouseAdPanel* open = panel_.Get()) open->Close();
  panel_.Reset();
}

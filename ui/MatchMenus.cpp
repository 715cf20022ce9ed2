// The in-match menus shown from the match controller's flags.
#include "ui/MatchMenus.h"

#include "match/RoomController.h"
#include "ui/BuyMenu.h"
#include "ui/OptionsSettings.h"
#include "ui/Scoreboard.h"

void MatchMenus::Start() {
  rc_ = gameObject().GetComponent<RoomController>();
  options_ = gameObject().GetComponent<OptionsSettings>();
  scoreboard_ = gameObject().GetComponent<Scoreboard>();
  buyMenu_ = gameObject().GetComponent<BuyMenu>();
}

void MatchMenus::Update() {
  if (!rc_ || !rc_->doneSetup) return;
  if (options_) options_->SetEnabled(rc_->showOptions());
  if (scoreboard_) scoreboard_->SetEnabled(rc_->showScoreBoard());
  if (buyMenu_) buyMenu_->SetEnabled(rc_->showBuyMenu());
}

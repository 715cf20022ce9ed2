// A leader shop entry: owned state and purchase.
#include "lobby/LeaderShopTab.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "lobby/ConnectMenu.h"
#include "profile/GameController.h"

void LeaderShopTab::OnEnable() {
  const GameController& profile = GameController::Instance();
  if (doesRewardChar && profile.isCharUnlocked) {
    isCompleted = true;
    if (rewardtext) rewardtext->SetActive(false);
  } else if (doesRewardweapon && profile.isWeaponUnlocked) {
    isCompleted = true;
    if (rewardtext) rewardtext->SetActive(false);
  } else if (titleToReward != -1) {
    const auto& owned = profile.titlesOwned;
    if (std::find(owned.begin(), owned.end(), titleToReward) != owned.end()) isCompleted = true;
  }
  if (isCompleted) ShowOwned();
}

void LeaderShopTab::Update() {
  if (isCompleted || !buyButton) return;
  // An entry the points do not cover shows its BUY greyed and takes no press.
  auto* buy = buyButton->GetComponent<engine::Button>();
  const bool affordable = GameController::Instance().leaderPoints >= cost;
  if (buy != nullptr && buy->interactable() != affordable) buy->SetInteractable(affordable);
}

void LeaderShopTab::ShowOwned() {
  if (buyButton) buyButton->SetActive(false);
  if (ownedButton) ownedButton->SetActive(true);
}

void LeaderShopTab::OnButtonClick() {
  GameController& profile = GameController::Instance();
  if (profile.leaderPoints < cost) {
    engine::Log::Info("Not enought points");
    if (menu) menu->ShowAndHideError("You don't have enough leader points!");
    return;
  }
  if (achToReward != -1) profile.RewardAchievement(achToReward);
  if (titleToReward != -1) engine::Log::Info("Reward Title");
  if (doesRewardChar) {
    engine::Log::Info("Reward char");
    if (rewardtext) rewardtext->SetActive(false);
  }
  if (doesRewardweapon) {
    if (rewardtext) rewardtext->SetActive(false);
    engine::Log::Info("Reward weapon");
  }
  isCompleted = true;
  ShowOwned();
  // A change to apply, not a snapshot: it survives a reload of the cloud profile.
  profile.Buy({cost, titleToReward, doesRewardChar, doesRewardweapon});
  if (menu && menu->leadershopPointsText) menu->leadershopPointsText->text = std::to_string(profile.leaderPoints);
  engine::Log::Info("can buy");
}

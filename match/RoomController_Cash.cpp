// Match cash: kill rewards, refills and purchases, the colour animation of the
// cash counter, and leader-point rewards saved with a rate limit that holds a
// refused save back rather than dropping it. The amounts are MatchCash's.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/RoomController.h"
#include "profile/GameController.h"
#include "rules/GameSettings.h"
#include "rules/MatchCash.h"
#include "rules/WeaponCatalogue.h"

namespace {

constexpr float kSaveIntervalSeconds = 30.0f;
constexpr float kWinnerFlashDelaySeconds = 0.35f;

// "+20". Formatted rather than concatenated: g++ 12 at -O3 warns falsely about
// a string built from a literal and a temporary.
std::string PlusText(int points) {
  char text[16];
  std::snprintf(text, sizeof text, "+%d", points);
  return text;
}

}  // namespace

int RoomController::GetCash() const { return GameSettings::UnmaskAmount(hud_.totalCash); }

void RoomController::SetCash(int amount) { hud_.totalCash = GameSettings::MaskAmount(amount); }

void RoomController::AddKillCash(int bodyPart) {
  const std::optional<MatchCash::KillPay> pay = MatchCash::KillPayFor(bodyPart);
  if (!pay) return;  // a fall or another kill code earns nothing
  hud_.scoreToAddTmp = "";
  if (pay->countsAsKill) {
    GameController& profile = GameController::Instance();
    ++profile.totalKills;
    profile.CheckKillAchievements();
    RewardLeaderPoints(pay->leaderPoints);
  }
  hud_.totalCash = MatchCash::Earn(hud_.totalCash, pay->cash);
  hud_.scoreToAddTmp = pay->text;
  hud_.currentAddingCashColor = addingColor_;
  hud_.currentTotalCashColor = addingColor_;
  if (!addingKillCash_ && !hud_.scoreToAddTmp.empty()) StartRoutine("cashColors", AnimateCashColors());
}

void RoomController::SubstractCash(int type) {
  hud_.scoreToAddTmp = "";
  if (type == -1 && MatchCash::CanRefill(GetCash())) {
    hud_.scoreToAddTmp = std::to_string(MatchCash::kRefillPrice);
    hud_.totalCash = MatchCash::Spend(hud_.totalCash, MatchCash::kRefillPrice);
    PlayPurchaseSound(buySound);
  }
  ShowSpending();
}

void RoomController::BuyWeapon(int type, int index, bool equipped) {
  hud_.scoreToAddTmp = "";
  const WeaponCatalogue& catalogue = WeaponCatalogue::Shipped();
  const std::vector<WeaponEntry>* slot = type == 1   ? &catalogue.primary
                                         : type == 2 ? &catalogue.secondary
                                         : type == 3 ? &catalogue.special
                                                     : nullptr;
  if (slot != nullptr && index >= 0 && index < static_cast<int>(slot->size())) {
    const int price = MatchCash::WeaponPrice(slot->at(static_cast<size_t>(index)).cost, equipped);
    hud_.scoreToAddTmp = std::to_string(price);
    hud_.totalCash = MatchCash::Spend(hud_.totalCash, price);
    PlayPurchaseSound(cashRegisterSound);
  }
  ShowSpending();
}

void RoomController::ShowSpending() {
  hud_.currentAddingCashColor = substractingColor_;
  hud_.currentTotalCashColor = substractingColor_;
  if (!addingKillCash_) StartRoutine("cashColors", AnimateCashColors());
}

void RoomController::PlayPurchaseSound(const engine::AudioClipPtr& clip) {
  if (!audioSource) return;
  audioSource->Stop();
  audioSource->clip = clip;
  audioSource->Play();
}

engine::Routine RoomController::AnimateCashColors() {
  addingKillCash_ = true;
  addingColorFadeTo_ = hud_.currentAddingCashColor;
  addingColorFadeTo_.a = 0.0f;
  while (!MatchCash::ColorsSettled(GameSettings::HUDColor, hud_.currentTotalCashColor)) {
    const float t = engine::math::Clamp01(0.5f * time().deltaTime());
    hud_.currentTotalCashColor = MatchCash::Approach(hud_.currentTotalCashColor, GameSettings::HUDColor, t);
    hud_.currentAddingCashColor = MatchCash::Approach(hud_.currentAddingCashColor, addingColorFadeTo_, t);
    co_await engine::NextFrame();
  }
  hud_.currentAddingCashColor = addingColorFadeTo_;
  hud_.currentTotalCashColor = GameSettings::HUDColor;
  addingKillCash_ = false;
}

void RoomController::RewardLeaderPoints(int pointsToReward) {
  if (pointsToReward != 0 && !leaderPointPrefab.empty()) {
    if (engine::GameObject* popup = ShowPopup(leaderPointPrefab)) {
      if (auto* text = popup->GetComponentInChildren<engine::Text>()) text->text = PlusText(pointsToReward);
    }
  }
  GameController::Instance().leaderPoints += pointsToReward;
  SaveGame();
}

engine::GameObject* RoomController::ShowPopup(const std::string& templateName) {
  engine::Transform* parent = canvasTransform ? &canvasTransform->transform() : nullptr;
  engine::GameObject* popup = engine().Instantiate(templateName, engine::math::kZero, engine::math::kIdentity, parent);
  // Instantiating at a pose put it at the canvas origin, the screen's corner.
  if (popup != nullptr && parent != nullptr) engine::RectTransform::Of(*popup).SetAnchoredPosition({0.0f, 0.0f});
  return popup;
}

void RoomController::SaveGame() {
  if (!canSave_) {
    // Held back, not dropped: written when the limit lifts, on leaving or at exit.
    if (!savePending_) engine::Log::Info("Save held back by the 30-second limit");
    savePending_ = true;
    return;
  }
  canSave_ = false;
  savePending_ = false;
  GameController::Instance().SetData();
  Invoke("AllowSave", kSaveIntervalSeconds, [this] { AllowSave(); });
}

void RoomController::AllowSave() {
  canSave_ = true;
  if (savePending_) SaveGame();
}

void RoomController::SaveIfPending() {
  if (!savePending_) return;
  savePending_ = false;
  GameController::Instance().SetData();
}

void RoomController::StartWinnerFlash() { StartRoutine("AddCashDelayed", AddCashDelayed()); }

engine::Routine RoomController::AddCashDelayed() {
  co_await engine::Seconds(kWinnerFlashDelaySeconds);
  AddKillCash(-1);
}

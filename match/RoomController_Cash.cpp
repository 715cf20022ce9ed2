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

int RoomController::GetCash() const { return GameSettings::UnmaskAmount(totalCash); }

void RoomController::SetCash(int amount) { totalCash = GameSettings::MaskAmount(amount); }

void RoomController::AddKillCash(int bodyPart) {
  const std::optional<MatchCash::KillPay> pay = MatchCash::KillPayFor(bodyPart);
  if (!pay) return;  // a fall or another kill code earns nothing
  scoreToAddTmp = "";
  if (pay->countsAsKill) {
    GameController& profile = GameController::Instance();
    ++profile.totalKills;
    profile.CheckKillAchievements();
    RewardLeaderPoints(pay->leaderPoints);
  }
  totalCash = MatchCash::Earn(totalCash, pay->cash);
  scoreToAddTmp = pay->text;
  currentAddingCashColor = addingColor;
  currentTotalCashColor = addingColor;
  if (!addingKillCash && !scoreToAddTmp.empty()) StartRoutine("cashColors", AnimateCashColors());
}

void RoomController::SubstractCash(int type) {
  scoreToAddTmp = "";
  if (type == -1 && MatchCash::CanRefill(GetCash())) {
    scoreToAddTmp = std::to_string(MatchCash::kRefillPrice);
    totalCash = MatchCash::Spend(totalCash, MatchCash::kRefillPrice);
    PlayPurchaseSound(buySound);
  }
  ShowSpending();
}

void RoomController::BuyWeapon(int type, int index, bool equipped) {
  scoreToAddTmp = "";
  const WeaponCatalogue& catalogue = WeaponCatalogue::Shipped();
  const std::vector<WeaponEntry>* slot = type == 1   ? &catalogue.primary
                                         : type == 2 ? &catalogue.secondary
                                         : type == 3 ? &catalogue.special
                                                     : nullptr;
  if (slot != nullptr && index >= 0 && index < static_cast<int>(slot->size())) {
    const int price = MatchCash::WeaponPrice(slot->at(static_cast<size_t>(index)).cost, equipped);
    scoreToAddTmp = std::to_string(price);
    totalCash = MatchCash::Spend(totalCash, price);
    PlayPurchaseSound(cashRegisterSound);
  }
  ShowSpending();
}

void RoomController::ShowSpending() {
  currentAddingCashColor = substractingColor;
  currentTotalCashColor = substractingColor;
  if (!addingKillCash) StartRoutine("cashColors", AnimateCashColors());
}

void RoomController::PlayPurchaseSound(const engine::AudioClipPtr& clip) {
  if (!audioSource) return;
  audioSource->Stop();
  audioSource->clip = clip;
  audioSource->Play();
}

engine::Routine RoomController::AnimateCashColors() {
  addingKillCash = true;
  addingColorFadeTo = currentAddingCashColor;
  addingColorFadeTo.a = 0.0f;
  while (!MatchCash::ColorsSettled(GameSettings::HUDColor, currentTotalCashColor)) {
    const float t = engine::math::Clamp01(0.5f * time().deltaTime());
    currentTotalCashColor = MatchCash::Approach(currentTotalCashColor, GameSettings::HUDColor, t);
    currentAddingCashColor = MatchCash::Approach(currentAddingCashColor, addingColorFadeTo, t);
    co_await engine::NextFrame();
  }
  currentAddingCashColor = addingColorFadeTo;
  currentTotalCashColor = GameSettings::HUDColor;
  addingKillCash = false;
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
  if (!canSave) {
    // Held back, not dropped: written when the limit lifts, on leaving or at exit.
    if (!savePending) engine::Log::Info("Save held back by the 30-second limit");
    savePending = true;
    return;
  }
  canSave = false;
  savePending = false;
  GameController::Instance().SetData();
  Invoke("AllowSave", kSaveIntervalSeconds, [this] { AllowSave(); });
}

void RoomController::AllowSave() {
  canSave = true;
  if (savePending) SaveGame();
}

void RoomController::SaveIfPending() {
  if (!savePending) return;
  savePending = false;
  GameController::Instance().SetData();
}

void RoomController::StartWinnerFlash() { StartRoutine("AddCashDelayed", AddCashDelayed()); }

engine::Routine RoomController::AddCashDelayed() {
  co_await engine::Seconds(kWinnerFlashDelaySeconds);
  AddKillCash(-1);
}

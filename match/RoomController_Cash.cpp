// Match cash: kill rewards, refills and purchases, the colour animation of the
// cash counter, and leader-point rewards saved with a rate limit.
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "match/RoomController.h"
#include "profile/GameController.h"
#include "settings/GameSettings.h"
#include "ui/BuyMenu.h"

namespace {

constexpr float kSaveIntervalSeconds = 30.0f;
constexpr float kWinnerFlashDelaySeconds = 0.35f;

float Length(const engine::Color& c) { return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a); }

// Moves each channel the fraction t of the remaining distance.
engine::Color Approach(const engine::Color& from, const engine::Color& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace

int RoomController::GetCash() const { return GameSettings::UnmaskAmount(totalCash); }

void RoomController::SetCash(int amount) { totalCash = GameSettings::MaskAmount(amount); }

void RoomController::AddKillCash(int bodyPart) {
  if (bodyPart < -1) return;  // a fall or another kill code earns nothing
  scoreToAddTmp = "";
  if (bodyPart == -1) {
    scoreToAddTmp = "0";
  } else {
    GameController& profile = GameController::Instance();
    ++profile.totalKills;
    profile.CheckKillAchievements();
    RewardLeaderPoints(20);
    const int gain = bodyPart == 0 ? 400 : 300;
    totalCash -= gain;  // masked: adding cash lowers the stored number
    scoreToAddTmp = std::to_string(gain);
  }
  currentAddingCashColor = addingColor;
  currentTotalCashColor = addingColor;
  if (!addingKillCash && !scoreToAddTmp.empty()) StartRoutine("cashColors", AnimateCashColors());
}

void RoomController::SubstractCash(int type) {
  scoreToAddTmp = "";
  if (type == -1) {
    if (GetCash() >= 100) {
      scoreToAddTmp = "100";
      totalCash += 100;  // masked: spending raises the stored number
      PlayPurchaseSound(buySound);
    }
  } else {
    const int price = bm ? bm->SelectedPrice(type) : -1;
    if (price >= 0) {
      scoreToAddTmp = std::to_string(price);
      totalCash += price;
      PlayPurchaseSound(cashRegisterSound);
    }
  }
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
  while (std::fabs(Length(GameSettings::HUDColor) - Length(currentTotalCashColor)) > 0.01f) {
    const float t = engine::math::Clamp01(0.5f * time().deltaTime());
    currentTotalCashColor = Approach(currentTotalCashColor, GameSettings::HUDColor, t);
    currentAddingCashColor = Approach(currentAddingCashColor, addingColorFadeTo, t);
    co_await engine::NextFrame();
  }
  currentAddingCashColor = addingColorFadeTo;
  currentTotalCashColor = GameSettings::HUDColor;
  addingKillCash = false;
}

void RoomController::RewardLeaderPoints(int pointsToReward) {
  if (pointsToReward != 0 && !leaderPointPrefab.empty()) {
    engine::Transform* parent = canvasTransform ? &canvasTransform->transform() : nullptr;
    if (engine::GameObject* popup =
            engine().Instantiate(leaderPointPrefab, engine::math::kZero, engine::math::kIdentity, parent)) {
      if (auto* text = popup->GetComponentInChildren<engine::Text>()) text->text = "+" + std::to_string(pointsToReward);
    }
  }
  GameController::Instance().leaderPoints += pointsToReward;
  SaveGame();
}

void RoomController::SaveGame() {
  if (!canSave) return;  // the points stay in memory and go with the next save
  canSave = false;
  GameController::Instance().SetData();
  Invoke("AllowSave", kSaveIntervalSeconds, [this] { AllowSave(); });
}

void RoomController::AllowSave() { canSave = true; }

void RoomController::StartWinnerFlash() { StartRoutine("AddCashDelayed", AddCashDelayed()); }

engine::Routine RoomController::AddCashDelayed() {
  co_await engine::Seconds(kWinnerFlashDelaySeconds);
  AddKillCash(-1);
}

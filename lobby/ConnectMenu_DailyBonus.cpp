// The daily bonus window: drawing the kind and chest, the chest hit test and the reward.
#include "engine/anim/RotationTween.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "lobby/ConnectMenu.h"
#include "lobby/TreasureChest.h"
#include "profile/GameController.h"
#include "rules/DailyReward.h"

namespace {
constexpr float kChestRayLength = 1000.0f;

void SetActive(const ConnectMenu::ObjectRef& object, bool active) {
  if (object) object->SetActive(active);
}
void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}
}  // namespace

std::vector<engine::Handle<TreasureChest>>& ConnectMenu::ChestsOfKind(int kind) {
  return kind == DailyReward::kExtraMoney ? extraMoneyChests : leaderPointsChests;
}

void ConnectMenu::OndailyBonusClick() {
  if (chestcamera) chestcamera->gameObject().SetActive(true);
  SetActive(mainCanvas, false);
  SetActive(dailyBonusesMenu, true);
  GameController& profile = GameController::Instance();
  if (!profile.dailyBonusCollected) {
    if (!profile.dailyBonusShown) {
      engine::Random& random = engine::Random::Global();
      profile.whichDailyBonus = random.Range(0, 2);
      profile.whichChest = random.Range(0, static_cast<int>(ChestsOfKind(profile.whichDailyBonus).size()));
      profile.dailyBonusShown = true;
      profile.SetData();
    }
    SetText(dailyBonusInfo, profile.whichDailyBonus == DailyReward::kExtraMoney
                                ? "Yours daily bonus is extra Starting money, click on chest to get reward !"
                                : "Yours daily bonus is extra Leader Points, click on chest to get reward !");
    auto& chests = ChestsOfKind(profile.whichDailyBonus);
    if (profile.whichChest >= 0 && profile.whichChest < static_cast<int>(chests.size()) &&
        chests[static_cast<size_t>(profile.whichChest)]) {
      chests[static_cast<size_t>(profile.whichChest)]->gameObject().SetActive(true);
    }
    return;
  }
  auto& chests = ChestsOfKind(profile.whichDailyBonus);
  if (profile.whichChest < 0 || profile.whichChest >= static_cast<int>(chests.size())) return;
  pMain_ = chests[static_cast<size_t>(profile.whichChest)];
  if (!pMain_) return;
  pMain_->gameObject().SetActive(true);
  if (!pMain_->isOpen()) {
    pMain_->createBoxCollider = false;
    pMain_->ToggleOpen();
    StartRoutine("RewardDaily", RewardDaily(false));
  }
}

void ConnectMenu::OnCloseDaily() {
  if (chestcamera) chestcamera->gameObject().SetActive(false);
  SetActive(dailyBonusesMenu, false);
  SetActive(mainCanvas, true);
}

std::optional<engine::Vector2> ConnectMenu::PrimaryPointerReleased() const {
  const engine::Input& input = engine::Input::Of(engine());
  if (input.GetMouseButtonUp(0)) return input.mousePosition();
  if (input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Ended) {
    return input.GetTouch(0).position;
  }
  return std::nullopt;
}

void ConnectMenu::ChestHitTest(engine::Vector2 screenPoint) {
  if (GameController::Instance().dailyBonusCollected || !chestcamera) return;
  const engine::Ray ray = chestcamera->ScreenPointToRay(screenPoint);
  const auto hit = engine::PhysicsWorld::Of(engine()).Raycast(ray.origin, ray.direction, kChestRayLength);
  if (!hit || hit->collider == nullptr) return;
  auto* chest = hit->collider->gameObject().GetComponent<TreasureChest>();
  if (chest == nullptr) return;
  pMain_ = chest;
  chest->ToggleOpen();
  if (auto* box = chest->gameObject().GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
  StartRoutine("RewardDaily", RewardDaily(true));
}

engine::Routine ConnectMenu::RewardDaily(bool isReward) {
  GameController& profile = GameController::Instance();
  const int kind = profile.whichDailyBonus;
  std::string prefix = "Your reward was: ";
  if (isReward) {
    profile.rewardValue = DailyReward::Draw(kind, profile.daysPlayed, engine::Random::Global());
    if (kind == DailyReward::kLeaderPoints) profile.leaderPoints += profile.rewardValue;
    profile.dailyBonusCollected = true;
    profile.dateSaved = profile.dateNow;
    engine::Log::Info("date " + profile.dateSaved.ToText());
    profile.SetData();
    prefix = "Your reward is: ";
  }
  const bool money = kind == DailyReward::kExtraMoney;
  SetText(bonusReward, prefix + std::to_string(profile.rewardValue) + (money ? " extra money !" : " Leader points !"));
  SetText(dailyBonusInfo, money ? "You have collected your daily extra money already !"
                                : "You have collected your daily Leader points bonus already !");
  co_await engine::Seconds(1.0);
  if (isReward) SetActive(rewardSound, true);
  co_await engine::Seconds(2.0);
  if (pMain_) engine::RotationTween::RotateForever(pMain_->gameObject(), {0.0f, 360.0f, 0.0f}, 10.0f);
}

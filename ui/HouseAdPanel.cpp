// The house ad panel.
#include "ui/HouseAdPanel.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "profile/HouseAd.h"
#include "ui/ScreenWidgets.h"

HouseAdPanel* HouseAdPanel::Open(engine::Engine& engine, const std::shared_ptr<HouseAd>& ad, bool closeWhenDone) {
  const services::HouseAdOffer& offer = ad->offer();
  engine::GameObject* root = screen_widgets::MakeScreen(
      engine, "HouseAdPanel", screen_widgets::ParseColour(offer.colour, {0.1f, 0.15f, 0.25f, 1.0f}));
  screen_widgets::AddText(*root, "Tag", ad->rewarded() ? "REWARDED" : "AD", 18, {40, 36}, {400, 30});
  screen_widgets::AddText(*root, "Headline", offer.headline, 48, {140, 220}, {1000, 70},
                          engine::TextAnchor::MiddleCenter);
  screen_widgets::AddText(*root, "Body", offer.body, 26, {240, 320}, {800, 160}, engine::TextAnchor::UpperCenter);
  auto* panel = root->AddComponent<HouseAdPanel>();
  panel->ad_ = ad;
  panel->seconds_ = offer.seconds;
  panel->closeWhenDone = closeWhenDone;
  panel->countdown_ =
      screen_widgets::AddText(*root, "Countdown", "", 24, {340, 600}, {600, 40}, engine::TextAnchor::MiddleCenter);
  screen_widgets::AddCloseButton(*root, [panel] { panel->Close(); });
  // A press on the backdrop is a click on the advertisement.
  engine::GameObject* backdrop = &root->transform().GetChild(0)->gameObject();
  backdrop->AddComponent<engine::Button>()->onClick.AddListener([panel] {
    if (auto held = panel->ad_.lock()) held->NotifyClicked();
  });
  ad->NotifyOpened();
  return panel;
}

void HouseAdPanel::Update() {
  if (closed_) return;
  secondsShown_ += time().deltaTime();
  const std::shared_ptr<HouseAd> ad = ad_.lock();
  const bool rewarded = ad && ad->rewarded();
  if (!watchedToEnd_ && secondsShown_ >= seconds_) {
    watchedToEnd_ = true;
    if (ad) ad->NotifyWatchedToEnd();
  }
  const int left = static_cast<int>(std::ceil(std::max(0.0f, seconds_ - secondsShown_)));
  if (countdown_ != nullptr) {
    countdown_->text = watchedToEnd_ ? (rewarded ? "Reward earned - close to continue" : "Close to continue")
                                     : (rewarded ? "Reward in " : "Ad ends in ") + std::to_string(left) + " s";
  }
  if (watchedToEnd_ && closeWhenDone) Close();
}

void HouseAdPanel::Close() {
  if (closed_) return;
  closed_ = true;
  if (auto ad = ad_.lock()) ad->NotifyClosed();
  engine().Destroy(&gameObject());
}

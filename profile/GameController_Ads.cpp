// The interstitial and the rewarded advertisement: load, show, events, reward.
#include "engine/core/Log.h"
#include "profile/AdService.h"
#include "profile/GameController.h"
#include "profile/HouseAd.h"

namespace {
std::string AmountText(double amount) {
  const auto whole = static_cast<long long>(amount);
  return static_cast<double>(whole) == amount ? std::to_string(whole) : std::to_string(amount);
}
}  // namespace

void GameController::SetupAds() {
  LoadAdInterstitial();
  LoadAdRewardedAd();
}

void GameController::LoadAdInterstitial() {
  if (interstitialAd) DestroyInterstitialAd();
  engine::Log::Info("Loading interstitial ad.");
  if (adService == nullptr) return;
  adService->Load(interstitialAdUnitId, [this](std::shared_ptr<HouseAd> ad, std::optional<std::string> error) {
    OnAdLoaded(false, std::move(ad), error);
  });
}

void GameController::LoadAdRewardedAd() {
  if (rewardedAd) DestroyAdRewardedAd();
  engine::Log::Info("Loading rewarded ad.");
  if (adService == nullptr) return;
  adService->Load(rewardedAdUnitId, [this](std::shared_ptr<HouseAd> ad, std::optional<std::string> error) {
    OnAdLoaded(true, std::move(ad), error);
  });
}

void GameController::OnAdLoaded(bool rewarded, std::shared_ptr<HouseAd> ad, const std::optional<std::string>& error) {
  const char* kind = rewarded ? "Rewarded" : "Interstitial";
  if (error) {
    engine::Log::Error(std::string(kind) + " ad failed to load an ad with error : " + *error);
    return;
  }
  if (!ad) {
    engine::Log::Error(std::string("Unexpected error: ") + kind + " load event fired with null ad and null error.");
    return;
  }
  engine::Log::Info(std::string(kind) + " ad loaded with response : " + ad->responseInfo());
  if (rewarded) {
    rewardedAd = ad;
    RegisterEewardedAdEventHandlers(*ad);
  } else {
    interstitialAd = ad;
    RegisterInterstitialAdEventHandlers(*ad);
  }
}

void GameController::DestroyInterstitialAd() {
  if (!interstitialAd) return;
  engine::Log::Info("Destroying interstitial ad.");
  interstitialAd->Destroy();
  interstitialAd.reset();
}

void GameController::DestroyAdRewardedAd() {
  if (!rewardedAd) return;
  engine::Log::Info("Destroying rewarded ad.");
  rewardedAd->Destroy();
  rewardedAd.reset();
}

void GameController::ShowInterstitialAd() {
  if (!interstitialAd || !interstitialAd->CanShowAd()) {
    engine::Log::Error("Interstitial ad is not ready yet.");
    return;
  }
  engine::Log::Info("Showing interstitial ad.");
  interstitialAd->Show();
}

bool GameController::IsRewardLoaded() const {
  if (AdRewardHp || AdRewardCash) return false;
  return rewardedAd && rewardedAd->CanShowAd();
}

void GameController::ShowRewardedAd() {
  if (!rewardedAd || !rewardedAd->CanShowAd()) {
    engine::Log::Error("Rewarded ad is not ready yet.");
    return;
  }
  engine::Log::Info("Showing rewarded ad.");
  rewardedAd->Show([this](const AdReward& reward) { OnRewardGranted(reward); });
}

void GameController::OnRewardGranted(const AdReward& reward) {
  AdRewardCash = true;
  AdRewardHp = true;
  AdRewardCashRounds = 2;
  AdRewardHpRounds = 2;
  if (CallBackRewardAd) CallBackRewardAd();
  engine::Log::Info("Rewarded ad granted a reward: " + AmountText(reward.Amount) + " " + reward.Type);
}

void GameController::RegisterInterstitialAdEventHandlers(HouseAd& ad) {
  ad.OnAdPaid = [](int64_t value, const std::string& currency) {
    engine::Log::Info("Interstitial ad paid " + std::to_string(value) + " " + currency + ".");
  };
  ad.OnAdImpressionRecorded = [] { engine::Log::Info("Interstitial ad recorded an impression."); };
  ad.OnAdClicked = [] { engine::Log::Info("Interstitial ad was clicked."); };
  ad.OnAdFullScreenContentOpened = [] { engine::Log::Info("Interstitial ad full screen content opened."); };
  ad.OnAdFullScreenContentClosed = [this] {
    engine::Log::Info("Interstitial ad full screen content closed.");
    LoadAdInterstitial();
  };
  ad.OnAdFullScreenContentFailed = [this](const std::string& error) {
    engine::Log::Error("Interstitial ad failed to open full screen content with error : " + error);
    LoadAdInterstitial();
  };
}

void GameController::RegisterEewardedAdEventHandlers(HouseAd& ad) {
  ad.OnAdPaid = [](int64_t value, const std::string& currency) {
    engine::Log::Info("Rewarded ad paid " + std::to_string(value) + " " + currency + ".");
  };
  ad.OnAdImpressionRecorded = [] { engine::Log::Info("Rewarded ad recorded an impression."); };
  ad.OnAdClicked = [] { engine::Log::Info("Rewarded ad was clicked."); };
  ad.OnAdFullScreenContentOpened = [] { engine::Log::Info("Rewarded ad full screen content opened."); };
  ad.OnAdFullScreenContentClosed = [this] {
    engine::Log::Info("Rewarded ad full screen content closed.");
    LoadAdRewardedAd();
  };
  ad.OnAdFullScreenContentFailed = [this](const std::string& error) {
    engine::Log::Error("Rewarded ad failed to open full screen content with error : " + error);
    LoadAdRewardedAd();
  };
}

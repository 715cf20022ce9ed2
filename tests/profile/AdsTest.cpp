// House advertisements: loading from a real vantorq-services process, the
// full-screen panel, the events and the reward.
#include <gtest/gtest.h>

#include "OnlineFixture.h"
#include "profile/HouseAd.h"
#include "ui/HouseAdPanel.h"

namespace {
struct Ads : OnlineFixture {
  bool LoadBoth() {
    gc().SetupAds();
    return FramesUntil([&] { return gc().interstitialAd && gc().rewardedAd; });
  }
  HouseAdPanel* Panel() { return engine.FindObjectOfType<HouseAdPanel>(); }
};
}  // namespace

TEST_F(Ads, BothKindsLoadAndClosingAnInterstitialLoadsExactlyOneNew) {
  ASSERT_TRUE(LoadBoth()) << process.Log();
  EXPECT_TRUE(log.Contains("Interstitial ad loaded with response : house ad "));
  EXPECT_TRUE(log.Contains("Rewarded ad loaded with response : house ad war-chest"));
  EXPECT_TRUE(gc().IsRewardLoaded());
  const std::shared_ptr<HouseAd> first = gc().interstitialAd;
  log.sink().Clear();
  gc().ShowInterstitialAd();
  EXPECT_TRUE(log.Contains("Showing interstitial ad."));
  EXPECT_TRUE(log.Contains("Interstitial ad full screen content opened."));
  EXPECT_TRUE(log.Contains("Interstitial ad recorded an impression."));
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FALSE(first->CanShowAd());
  Panel()->Close();
  EXPECT_TRUE(log.Contains("Interstitial ad full screen content closed."));
  ASSERT_TRUE(FramesUntil([&] { return gc().interstitialAd && gc().interstitialAd != first; }));
  EXPECT_EQ(log.Count("Loading interstitial ad."), 1);
  EXPECT_EQ(log.Count("Destroying interstitial ad."), 1);
  EXPECT_EQ(Panel(), nullptr);
}

TEST_F(Ads, TheRewardedBonusIsGrantedOnlyWhenWatchedToTheEnd) {
  ASSERT_TRUE(LoadBoth());
  int confirmations = 0;
  gc().CallBackRewardAd = [&] { ++confirmations; };
  gc().ShowRewardedAd();
  ASSERT_NE(Panel(), nullptr);
  engine.Frame(0.3);  // a moment of the five seconds
  Panel()->Close();   // closed early: no reward
  EXPECT_FALSE(gc().AdRewardCash);
  EXPECT_FALSE(log.Contains("Rewarded ad granted a reward"));
  ASSERT_TRUE(FramesUntil([&] { return gc().IsRewardLoaded(); }));

  gc().ShowRewardedAd();
  ASSERT_TRUE(FramesUntil([&] { return Panel() != nullptr && Panel()->watchedToEnd(); }));
  EXPECT_TRUE(log.Contains("Rewarded ad granted a reward: 1000 Cash"));
  EXPECT_TRUE(gc().AdRewardCash);
  EXPECT_TRUE(gc().AdRewardHp);
  EXPECT_EQ(gc().AdRewardCashRounds, 2);
  EXPECT_EQ(gc().AdRewardHpRounds, 2);
  EXPECT_EQ(confirmations, 1);
  Panel()->Close();
  ASSERT_TRUE(FramesUntil([&] { return gc().rewardedAd && gc().rewardedAd->CanShowAd(); }));
  EXPECT_FALSE(gc().IsRewardLoaded());          // a bonus is pending
  gc().AdRewardCash = gc().AdRewardHp = false;  // the match used both up
  EXPECT_TRUE(gc().IsRewardLoaded());
}

TEST_F(Ads, NothingLoadedMeansNotReadyAndAnUnknownUnitFailsToLoad) {
  gc().ShowInterstitialAd();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Interstitial ad is not ready yet."));
  gc().ShowRewardedAd();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Rewarded ad is not ready yet."));
  EXPECT_FALSE(gc().AdRewardCash);
  gc().rewardedAdUnitId = "no-such-unit";
  gc().LoadAdRewardedAd();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Rewarded ad failed to load an ad with error : unknown ad unit no-such-unit"));
  EXPECT_FALSE(gc().rewardedAd);
}

TEST_F(Ads, TheServiceDownFailsTheLoadAndTheRoundEndGoesOn) {
  process.Stop();
  gc().LoadAdInterstitial();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Interstitial ad failed to load an ad with error : "));
  gc().ShowInterstitial();  // what the match calls at each round end
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Interstitial ad is not ready yet."));
}

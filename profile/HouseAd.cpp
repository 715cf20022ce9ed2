// The house advertisement's lifecycle.
#include "profile/HouseAd.h"

HouseAd::HouseAd(services::HouseAdOffer offer, std::string responseInfo, Presenter present,
                 std::function<void(const std::string&)> report)
    : offer_(std::move(offer)),
      responseInfo_(std::move(responseInfo)),
      present_(std::move(present)),
      report_(std::move(report)) {}

void HouseAd::Show(std::function<void(const AdReward&)> onReward) {
  if (!CanShowAd()) return;
  shown_ = true;
  onReward_ = std::move(onReward);
  if (!present_) {
    NotifyFailedToOpen("no screen to show the advertisement on");
    return;
  }
  present_(shared_from_this());
}

void HouseAd::NotifyOpened() {
  const auto self = shared_from_this();  // an event may drop the profile's handle
  if (report_ && !destroyed_) report_("opened");
  Fire(OnAdFullScreenContentOpened);
  if (report_ && !destroyed_) report_("impression");
  Fire(OnAdImpressionRecorded);
}

void HouseAd::NotifyClicked() {
  const auto self = shared_from_this();  // an event may drop the profile's handle
  if (report_ && !destroyed_) report_("clicked");
  Fire(OnAdClicked);
}

void HouseAd::NotifyWatchedToEnd() {
  const auto self = shared_from_this();  // an event may drop the profile's handle
  if (!rewarded() || rewardGranted_ || destroyed_) return;
  rewardGranted_ = true;
  if (report_) report_("reward");
  if (onReward_) onReward_(AdReward{offer_.rewardType, static_cast<double>(offer_.rewardAmount)});
}

void HouseAd::NotifyClosed() {
  const auto self = shared_from_this();  // an event may drop the profile's handle
  if (report_ && !destroyed_) report_("closed");
  Fire(OnAdFullScreenContentClosed);
}

void HouseAd::NotifyFailedToOpen(const std::string& error) {
  const auto self = shared_from_this();  // an event may drop the profile's handle
  if (report_ && !destroyed_) report_("failed-to-open");
  if (!destroyed_ && OnAdFullScreenContentFailed) OnAdFullScreenContentFailed(error);
}

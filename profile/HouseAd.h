// One loaded house advertisement: the handle the profile keeps until it is
// shown, with the lifecycle events the profile registers. Showing it hands it to
// the presenter (the full-screen panel), which reports back through the Notify
// calls. House ads pay nothing, so the paid event never fires.
//
// Ownership: shared by the profile and, while on screen, watched weakly by the
// panel; destroying it closes nothing on screen but silences every event.
// Frame thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "profile/AdReward.h"
#include "services/protocol/HouseAdOffer.h"

class HouseAd : public std::enable_shared_from_this<HouseAd> {
 public:
  using Presenter = std::function<void(const std::shared_ptr<HouseAd>&)>;
  // report: tells the ad service of an event ("impression", "opened", ...).
  HouseAd(services::HouseAdOffer offer, std::string responseInfo, Presenter present,
          std::function<void(const std::string&)> report);

  std::function<void(int64_t value, const std::string& currencyCode)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const std::string& error)> OnAdFullScreenContentFailed;

  // Loaded, not shown yet and not destroyed.
  bool CanShowAd() const { return !shown_ && !destroyed_; }
  // Puts the ad on screen; the rewarded kind calls onReward once it has been
  // watched to the end (and never when closed earlier).
  void Show(std::function<void(const AdReward&)> onReward = nullptr);
  void Destroy() { destroyed_ = true; }
  bool destroyed() const { return destroyed_; }
  const std::string& responseInfo() const { return responseInfo_; }
  const services::HouseAdOffer& offer() const { return offer_; }
  bool rewarded() const { return offer_.kind == "rewarded"; }

  // Reports of the presenter.
  void NotifyOpened();
  void NotifyClicked();
  void NotifyWatchedToEnd();
  void NotifyClosed();
  void NotifyFailedToOpen(const std::string& error);

 private:
  void Fire(const std::function<void()>& event) const {
    if (!destroyed_ && event) event();
  }

  services::HouseAdOffer offer_;
  std::string responseInfo_;
  Presenter present_;
  std::function<void(const std::string&)> report_;
  std::function<void(const AdReward&)> onReward_;
  bool shown_ = false;
  bool rewardGranted_ = false;
  bool destroyed_ = false;
};

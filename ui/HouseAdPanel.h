// The full-screen panel of a house advertisement: its colour, headline and text,
// a countdown, and a close button. The rewarded kind grants its reward when the
// countdown has run out (watched to the end); closing it earlier grants nothing.
// Closing reports the close to the ad and removes the panel.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class HouseAd;

class HouseAdPanel : public engine::Component {
 public:
  // Builds the panel for an ad in the current scene and reports it opened.
  static HouseAdPanel* Open(engine::Engine& engine, const std::shared_ptr<HouseAd>& ad, bool closeWhenDone);

  // Headless runs have nobody to press close: the panel closes itself once the
  // countdown has run out.
  bool closeWhenDone = false;

  void Update() override;
  void Close();
  float secondsShown() const { return secondsShown_; }
  bool watchedToEnd() const { return watchedToEnd_; }

 private:
  std::weak_ptr<HouseAd> ad_;
  engine::Text* countdown_ = nullptr;
  float seconds_ = 5.0f;
  float secondsShown_ = 0.0f;
  bool watchedToEnd_ = false;
  bool closed_ = false;
};

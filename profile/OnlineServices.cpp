// Wiring the services into the engine and the profile (the screens wire themselves: ui/ProfileScreens).
#include "profile/OnlineServices.h"

#include <random>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "profile/GameController.h"

namespace {
constexpr const char* kDeviceKeyKey = "servicesDeviceKey";
}

OnlineServices::OnlineServices(engine::Engine& engine, OnlineServicesSettings settings) : engine_(engine) {
  worker_ = std::make_unique<services::HttpsWorker>(settings.endpoint);
  games_ = std::make_unique<ServicesGamesService>(*worker_, DeviceKey(), settings.playerName);
  ads_ = std::make_unique<HouseAdService>(*worker_);
  hookId_ = engine_.AddStageHook(engine::FrameStage::NetworkDispatch, [this] { worker_->DeliverCompletions(); });
  GameController& profile = GameController::Instance();
  profile.gamesService = games_.get();
  profile.adService = ads_.get();
}

OnlineServices::~OnlineServices() {
  engine_.RemoveStageHook(hookId_);
  // The profile outlives this link: it must not keep handles that call into it.
  GameController& profile = GameController::Instance();
  if (profile.gamesService == games_.get()) profile.gamesService = nullptr;
  if (profile.adService == ads_.get()) {
    profile.adService = nullptr;
    if (profile.interstitialAd) profile.interstitialAd->Destroy();
    if (profile.rewardedAd) profile.rewardedAd->Destroy();
    profile.interstitialAd.reset();
    profile.rewardedAd.reset();
  }
  worker_.reset();  // finishes the request under way; no completion runs after this
}

OnlineServices* OnlineServices::Of(engine::Engine& engine) { return engine.FindSubsystem<OnlineServices>(); }

std::string OnlineServices::DeviceKey() {
  engine::Prefs& prefs = engine::Prefs::Global();
  std::string key = prefs.GetString(kDeviceKeyKey, "");
  if (key.size() == 64) return key;
  std::random_device entropy;  // the system's secure source
  static constexpr char kDigits[] = "0123456789abcdef";
  key.clear();
  for (int i = 0; i < 64; ++i) key += kDigits[entropy() % 16];
  prefs.SetString(kDeviceKeyKey, key);
  prefs.Save();
  return key;
}

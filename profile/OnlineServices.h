// The game's link to vantorq-services: one HTTPS worker shared by the games
// service, the house ads and the time request, its completions delivered on the
// frame thread at the network stage of every frame, and the profile singleton
// wired to them. An engine subsystem: it lives as long as its engine. The screens
// that show what the services fetch sit above the profile and set the services'
// show hooks themselves (ui/ProfileScreens.h).
//
// The device signs in with a random key of its own, made at the first run and
// kept in the preferences store ("servicesDeviceKey").
#pragma once

#include <memory>
#include <string>

#include "profile/HouseAdService.h"
#include "profile/ServicesGamesService.h"
#include "services/client/HttpsEndpoint.h"
#include "services/client/HttpsWorker.h"

namespace engine {
class Engine;
}

struct OnlineServicesSettings {
  services::HttpsEndpoint endpoint;
  std::string playerName;  // shown on leaderboards; empty: the service names the player
};

class OnlineServices {
 public:
  OnlineServices(engine::Engine& engine, OnlineServicesSettings settings);
  ~OnlineServices();
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  static OnlineServices* Of(engine::Engine& engine);

  services::HttpsWorker& worker() { return *worker_; }
  ServicesGamesService& games() { return *games_; }
  HouseAdService& ads() { return *ads_; }

  // This device's key, made and stored on first use.
  static std::string DeviceKey();

 private:
  engine::Engine& engine_;
  std::unique_ptr<services::HttpsWorker> worker_;
  std::unique_ptr<ServicesGamesService> games_;
  std::unique_ptr<HouseAdService> ads_;
  int hookId_ = 0;
};

// A profile singleton signed in to a real vantorq-services process: the process
// with its temporary database, an engine stepped with a manual frame time, and
// the game's online services wired to the process, their screens wired to them.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "ProfileFixture.h"
#include "engine/core/Engine.h"
#include "profile/GameController.h"
#include "profile/OnlineServices.h"
#include "tests/support/ServicesApi.h"
#include "tests/support/ServicesProcess.h"
#include "ui/ProfileScreens.h"

class OnlineFixture : public ProfileFixture {
 protected:
  static constexpr double kFrame = 0.1;

  void SetUp() override {
    ProfileFixture::SetUp();
    ASSERT_TRUE(process.Start()) << process.Log();
    online = &engine.AddSubsystem<OnlineServices>(engine, Settings(process.port()));
    ProfileScreens::Wire(engine, *online, false);
  }

  OnlineServicesSettings Settings(int port) const {
    OnlineServicesSettings settings;
    settings.endpoint.host = "127.0.0.1";
    settings.endpoint.port = port;
    settings.endpoint.caCertificateFile = process.certificateFile().string();
    settings.playerName = "Tester";
    return settings;
  }

  // Steps frames until the condition holds; false after timeoutSeconds of real time.
  bool FramesUntil(const std::function<bool()>& condition, double timeoutSeconds = 15.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.Frame(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Steps frames until every request sent has completed.
  bool Settle() {
    return FramesUntil([&] { return online->worker().outstanding() == 0; });
  }

  bool SignInProfile() {
    gc().AuthenticateUser();
    return FramesUntil([&] { return gc().IsSignedIn(); }) && Settle();
  }

  testing_support::ServicesProcess process;
  engine::Engine engine;
  OnlineServices* online = nullptr;
};

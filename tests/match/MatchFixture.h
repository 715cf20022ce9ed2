// A match controller on a real engine, with the profile's preferences in a
// temporary folder. Each test runs in its own process (fresh singletons).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "match/RoomController.h"
#include "profile/GameController.h"
#include "profile/PrefsFile.h"
#include "tests/support/TestSupport.h"

class MatchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Prefs::OpenGlobal(folder_.path(), kPrefsFileName);
    GameController::Instance().GetData();     // as every entry point does before a match
    engine::Random::Global().Seed(20261224);  // the same draws every run
    engine::GameObject* object = engine.CreateObject("RoomController");
    audio = object->AddComponent<engine::AudioSource>();
    rc = object->AddComponent<RoomController>();
    rc->audioSource = audio;
    rc->buySound = engine::ClipSynth::Purchase();
    rc->cashRegisterSound = engine::ClipSynth::CashRegister();
    Run(0.1);  // the controller's start-up (no room: it sets the match cash and the colours)
  }
  void Run(double seconds, double frameSeconds = 1.0 / 60.0) {
    const int frames = static_cast<int>(seconds / frameSeconds + 0.5);
    for (int i = 0; i < frames; ++i) engine.Frame(frameSeconds);
  }

  // First, so it outlives the engine: a save held back is written when the controller goes.
  testing_support::TempFolder folder_{"vantorq-match"};
  engine::ScopedLogCapture log;
  engine::Engine engine;
  engine::AudioSource* audio = nullptr;
  RoomController* rc = nullptr;
};

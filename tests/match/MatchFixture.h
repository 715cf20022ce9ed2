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
#include "engine/prefs/Prefs.h"
#include "match/RoomController.h"

class MatchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vantorq-match-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    engine::Prefs::UseGlobalFolder(folder_);
    engine::GameObject* object = engine.CreateObject("RoomController");
    audio = object->AddComponent<engine::AudioSource>();
    rc = object->AddComponent<RoomController>();
    rc->audioSource = audio;
    rc->buySound = engine::ClipSynth::Purchase();
    rc->cashRegisterSound = engine::ClipSynth::CashRegister();
    Run(0.1);  // the controller's start-up (no room: it sets the match cash and the colours)
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void Run(double seconds, double frameSeconds = 1.0 / 60.0) {
    const int frames = static_cast<int>(seconds / frameSeconds + 0.5);
    for (int i = 0; i < frames; ++i) engine.Frame(frameSeconds);
  }

  engine::ScopedLogCapture log;
  engine::Engine engine;
  engine::AudioSource* audio = nullptr;
  RoomController* rc = nullptr;

 private:
  std::filesystem::path folder_;
};

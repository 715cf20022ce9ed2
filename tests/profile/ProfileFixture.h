// A profile singleton whose preferences live in a temporary folder. Each test
// runs in its own process, so the singleton starts fresh every time.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "profile/GameController.h"

class ProfileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vantorq-profile-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    engine::Prefs::UseGlobalFolder(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  GameController& gc() { return GameController::Instance(); }
  engine::ScopedLogCapture log;

 private:
  std::filesystem::path folder_;
};

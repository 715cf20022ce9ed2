// A profile singleton whose preferences live in a temporary folder. Each test
// runs in its own process, so the singleton starts fresh every time.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "profile/GameController.h"
#include "profile/PrefsFile.h"
#include "tests/support/TestSupport.h"

class ProfileFixture : public ::testing::Test {
 protected:
  void SetUp() override { engine::Prefs::OpenGlobal(folder_.path(), kPrefsFileName); }
  GameController& gc() { return GameController::Instance(); }
  engine::ScopedLogCapture log;

 private:
  testing_support::TempFolder folder_{"vantorq-profile"};
};

// The match screen on a real engine: a match controller without a room (its
// start-up builds the touch controls), the HUD widgets and the screen at a chosen
// size, fingers and keys fed through Input, frames stepped by hand. Each test runs
// in its own process, so GameSettings starts fresh.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Prefs.h"
#include "match/RoomController.h"
#include "profile/PrefsFile.h"
#include "rules/GameSettings.h"
#include "tests/support/TestSupport.h"
#include "ui/RoomUI.h"
#include "ui/RoomUIWidgets.h"

class RoomUIFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // Builds the screen; `configure` may set room restrictions before the start-up reads them.
  void Build(int width = 1280, int height = 720, bool arms = false) {
    engine::Prefs::OpenGlobal(folder_.path(), kPrefsFileName);
    engine::Screen::Of(engine).SetResolution(width, height, false);
    engine::GameObject* object = engine.CreateObject("RoomController");
    rc = object->AddComponent<RoomController>();
    rc->isArms = arms;
    ui = &AddRoomUI(engine, *object);
    Frames(6);  // the controller's start-up ends by adding the controls
    EXPECT_TRUE(ui->buttonsAdded);
    rc->CloseMenu(RoomController::Menu::Scoreboard);  // into the game, as after choosing a team
    Frames(1);
  }
  void Frames(int count, double frameSeconds = kFrame) {
    for (int i = 0; i < count; ++i) engine.Frame(frameSeconds);
  }
  engine::Input& input() { return engine::Input::Of(engine); }
  float W() const { return static_cast<float>(engine::Screen::Of(const_cast<engine::Engine&>(engine)).width()); }
  float H() const { return static_cast<float>(engine::Screen::Of(const_cast<engine::Engine&>(engine)).height()); }

  // A finger down for one frame at a point (bottom-left origin) and lifted.
  void Tap(engine::Vector2 at, int finger = 0) {
    input().BeginTouch(finger, at);
    Frames(1);
  }

  testing_support::TempFolder folder_{"vantorq-ui"};
  engine::Engine engine;
  RoomController* rc = nullptr;
  RoomUI* ui = nullptr;
};

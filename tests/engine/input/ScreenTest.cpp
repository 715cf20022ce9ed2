// The screen record headless: resolution, full screen, frame rate, cursor.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"

using engine::CursorLockMode;
using engine::Engine;
using engine::Screen;

TEST(Screen, ARequestedResolutionIsTheNewSizeHeadless) {
  Engine engine;
  Screen& screen = Screen::Of(engine);
  EXPECT_EQ(screen.width(), Screen::kDefaultWidth);
  const auto revision = screen.revision();
  screen.SetResolution(1000, 562, true);
  EXPECT_EQ(screen.width(), 1000);
  EXPECT_EQ(screen.height(), 562);
  EXPECT_TRUE(screen.fullScreen());
  EXPECT_GT(screen.revision(), revision);
  // The display's own size is not the drawing size.
  EXPECT_EQ(screen.currentResolution().width, Screen::kDefaultWidth);
}

TEST(Screen, ASizeBelowOnePixelIsRefusedAndLogged) {
  engine::ScopedLogCapture log;
  Screen screen(800, 600);
  screen.SetResolution(0, 600, false);
  EXPECT_EQ(screen.width(), 800);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "refused resolution 0 x 600"));
}

TEST(Screen, FrameRateAndCursorSettingsAreKept) {
  Screen screen;
  screen.SetTargetFrameRate(30);
  screen.SetLockState(CursorLockMode::Locked);
  screen.SetCursorVisible(false);
  screen.SetFullScreen(true);
  EXPECT_EQ(screen.targetFrameRate(), 30);
  EXPECT_EQ(screen.lockState(), CursorLockMode::Locked);
  EXPECT_FALSE(screen.cursorVisible());
  EXPECT_TRUE(screen.fullScreen());
}

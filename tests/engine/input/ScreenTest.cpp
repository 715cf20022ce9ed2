// The screen record headless: resolution, full screen, frame rate, cursor, the
// display density and the safe-area insets.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"

using engine::CursorLockMode;
using engine::Engine;
using engine::SafeInsets;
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

TEST(Screen, ANonsenseDensityOrNegativeInsetCountsAsNone) {
  Screen screen;
  EXPECT_FALSE(screen.dpiReported());
  EXPECT_EQ(screen.dpi(), Screen::kFallbackDpi);
  for (const float nonsense : {0.0f, -96.0f, 5.0f, 90000.0f}) {
    screen.SetDisplayDpi(nonsense);
    EXPECT_EQ(screen.dpi(), Screen::kFallbackDpi) << nonsense;
  }
  screen.SetDisplayDpi(401.0f);
  EXPECT_EQ(screen.dpi(), 401.0f);
  screen.SetSafeInsets({-5, 40, 0, 30});
  EXPECT_EQ(screen.safeInsets(), (SafeInsets{0, 40, 0, 30}));
}

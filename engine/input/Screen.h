// Screen: the size of the game's drawing surface, full-screen mode, the target
// frame rate and the cursor.
//
// Headless, the screen is a plain record: a requested resolution is the new size
// at once. With a window, the window applies each change (it watches revision())
// and reports the sizes the system actually gives through OnResized.
//
// One instance per engine, an engine subsystem (Screen::Of); frame thread only.
#pragma once

#include <cstdint>

#include "engine/input/CursorLockMode.h"
#include "engine/input/Resolution.h"

namespace engine {

class Engine;

// Pixels along each edge of the screen that the system's own furniture (a notch,
// rounded corners, a gesture bar) may cover: the HUD and the touch controls stay clear.
struct SafeInsets {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  bool operator==(const SafeInsets&) const = default;
};

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  // The density assumed when the display does not tell its own (a baseline phone's).
  static constexpr float kFallbackDpi = 160.0f;

  Screen() = default;
  Screen(int width, int height) : width_(width), height_(height), display_{width, height} {}

  // The engine's screen, added on first use at the default size.
  static Screen& Of(Engine& engine);

  // Size of the drawing surface in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  // Size of the display the game runs on (the device's own resolution).
  Resolution currentResolution() const { return display_; }
  // Requests a drawing size and full-screen mode; sizes below 1 are refused.
  void SetResolution(int width, int height, bool fullScreen);
  bool fullScreen() const { return fullScreen_; }
  void SetFullScreen(bool fullScreen);

  // Frames per second the real-time loop aims at; <= 0 runs unthrottled.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond);

  CursorLockMode lockState() const { return lockState_; }
  void SetLockState(CursorLockMode mode);
  bool cursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool visible);

  // For the window: grows with every requested change.
  uint64_t revision() const { return revision_; }
  // For the window: the size and mode the system gave, and the display's size.
  void OnResized(int width, int height, bool fullScreen);
  void SetDisplayResolution(Resolution display) { display_ = display; }

  // Pixels per inch of the display: the one the system reported, or the fallback
  // when it reported none or nonsense.
  float dpi() const { return dpi_ > 0.0f ? dpi_ : kFallbackDpi; }
  bool dpiReported() const { return dpi_ > 0.0f; }
  // Values outside 20..2000 ppi are taken as no report.
  void SetDisplayDpi(float dpi) { dpi_ = dpi >= 20.0f && dpi <= 2000.0f ? dpi : 0.0f; }

  // Whether the display has a touch screen (the window tells it; a desktop has none).
  bool touchScreen() const { return touchScreen_; }
  void SetTouchScreen(bool present) { touchScreen_ = present; }

  // The safe-area insets of the drawing surface; negative ones count as 0.
  SafeInsets safeInsets() const { return insets_; }
  void SetSafeInsets(SafeInsets insets);

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  Resolution display_{kDefaultWidth, kDefaultHeight};
  bool fullScreen_ = false;
  int targetFrameRate_ = 60;
  CursorLockMode lockState_ = CursorLockMode::None;
  bool cursorVisible_ = true;
  uint64_t revision_ = 0;
  float dpi_ = 0.0f;
  bool touchScreen_ = false;
  SafeInsets insets_;
};

}  // namespace engine

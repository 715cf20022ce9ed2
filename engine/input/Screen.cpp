// Screen: requested changes, recorded for the window to apply.
#include "engine/input/Screen.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Screen& Screen::Of(Engine& engine) {
  if (Screen* screen = engine.FindSubsystem<Screen>()) return *screen;
  return engine.AddSubsystem<Screen>();
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
  if (width < 1 || height < 1) {
    Log::Warning("Screen: refused resolution " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  width_ = width;
  height_ = height;
  fullScreen_ = fullScreen;
  ++revision_;
}

void Screen::SetSafeInsets(SafeInsets insets) {
  insets_ = {std::max(0, insets.left), std::max(0, insets.right), std::max(0, insets.top), std::max(0, insets.bottom)};
}

void Screen::SetFullScreen(bool fullScreen) {
  fullScreen_ = fullScreen;
  ++revision_;
}

void Screen::SetTargetFrameRate(int framesPerSecond) {
  targetFrameRate_ = framesPerSecond;
  ++revision_;
}

void Screen::SetLockState(CursorLockMode mode) {
  lockState_ = mode;
  ++revision_;
}

void Screen::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  ++revision_;
}

void Screen::OnResized(int width, int height, bool fullScreen) {
  if (width >= 1) width_ = width;
  if (height >= 1) height_ = height;
  fullScreen_ = fullScreen;
}

}  // namespace engine

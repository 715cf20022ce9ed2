// How the game window opens.
#pragma once

#include <string>

namespace engine {

struct WindowOptions {
  std::string title = "Vantorq";
  int width = 1280;  // pixels
  int height = 720;
  bool fullScreen = false;
  bool vsync = false;  // the engine's own loop keeps the frame rate
};

}  // namespace engine

// How the game window opens.
#pragma once

#include <string>

#include "engine/render/GraphicsApi.h"

namespace engine {

struct WindowOptions {
  std::string title = "Vantorq";
  int width = 1280;  // pixels
  int height = 720;
  bool fullScreen = false;
  bool vsync = false;  // the engine's own loop keeps the frame rate
  // The context asked for first; when the platform has the other, it is tried next.
  GraphicsApi graphicsApi = GraphicsApi::PlatformDefault;
};

}  // namespace engine

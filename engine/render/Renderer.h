// Renderer: the game window and its OpenGL drawing, on a desktop OpenGL 3.3 core
// or an OpenGL ES 3.0 context (the same shaders and pictures on both). It draws whatever
// the scene holds (RenderWorld: cameras in depth order, their mesh renderers and
// lights) and then the interface (UiSystem's draw list) on top, in the engine's
// Render stage; after drawing it hands the window's events to Input and Screen.
// Game code never calls OpenGL or SDL.
//
// Open adds the renderer to an engine; without a display it returns none and the
// engine stays headless, where everything but drawing behaves the same.
// One per engine, frame thread only; the window closes with the engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/GraphicsApi.h"
#include "engine/render/Texture.h"
#include "engine/render/WindowOptions.h"

namespace engine {

class Engine;

class Renderer {
 public:
  static constexpr int kMaxPointLights = 8;

  // Opens the window and adds the renderer; none (and a warning line) when no
  // window or no OpenGL context (3.3 core or ES 3.0) can be had.
  static Renderer* Open(Engine& engine, const WindowOptions& options = {});
  // The engine's renderer, or none when it runs headless.
  static Renderer* Of(Engine& engine);

  struct State;
  Renderer(Engine& engine, std::unique_ptr<State> state);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws one frame and presents it; run by the engine's Render stage. In the
  // background nothing is drawn and the frame waits so that the loop runs at
  // about kBackgroundFrameRate, still reading the window's events.
  void DrawFrame();
  static constexpr int kBackgroundFrameRate = 10;
  // Keeps the pixels of the next drawn frame (see capturedFrame).
  void RequestCapture() { captureRequested_ = true; }
  // The last captured frame, opaque, rows bottom first; none before a capture.
  std::shared_ptr<Texture> capturedFrame() const { return captured_; }
  // Wall-clock time of the last DrawFrame (drawing and presenting), milliseconds.
  double lastFrameMilliseconds() const { return lastFrameMilliseconds_; }
  // What the scene of the last frame cost: draw calls and triangles (shadow map and
  // sky included, the interface not).
  struct FrameStats {
    int drawCalls = 0;
    int64_t triangles = 0;
  };
  const FrameStats& lastFrameStats() const { return frameStats_; }
  // The OpenGL renderer's name, as the driver reports it.
  const std::string& deviceName() const;
  // The context the window got: OpenGl or OpenGlEs, never PlatformDefault.
  GraphicsApi graphicsApi() const;

 private:
  void ApplyScreen();
  void DrawScene(int width, int height);
  void DrawUi(int width, int height);
  void Capture(int width, int height);
  void PumpEvents();
  void WaitInBackground();
  void ForgetFreedResources();

  Engine& engine_;
  std::unique_ptr<State> state_;
  int hookId_ = 0;
  bool captureRequested_ = false;
  std::shared_ptr<Texture> captured_;
  double lastFrameMilliseconds_ = 0.0;
  FrameStats frameStats_;
  int64_t drawCallsDrawn_ = 0, trianglesDrawn_ = 0;  // summed over the frames drawn
};

}  // namespace engine

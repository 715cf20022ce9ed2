// Renderer: the programs and buffers of a new context, the frame, captures.
#include "engine/render/Renderer.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/internal/RendererState.h"
#include "engine/render/internal/ShaderSources.h"

namespace engine {

namespace {

GLuint Compile(const gl::Api& gl, GLenum kind, const std::string& text, const char* name) {
  const GLuint shader = gl.glCreateShader(kind);
  const char* source = text.c_str();
  gl.glShaderSource(shader, 1, &source, nullptr);
  gl.glCompileShader(shader);
  GLint ok = 0;
  gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    char log[2048] = {};
    gl.glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    Log::Error(std::string("Renderer: shader ") + name + " does not compile: " + log);
    gl.glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const gl::Api& gl, GraphicsApi api, const char* vertex, const char* fragment, const char* name) {
  const GLuint vs = Compile(gl, GL_VERTEX_SHADER, shaders::WithVersionLine(vertex, api), name);
  const GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, shaders::WithVersionLine(fragment, api), name);
  if (vs == 0 || fs == 0) return 0;
  const GLuint program = gl.glCreateProgram();
  gl.glAttachShader(program, vs);
  gl.glAttachShader(program, fs);
  gl.glLinkProgram(program);
  gl.glDeleteShader(vs);
  gl.glDeleteShader(fs);
  GLint ok = 0;
  gl.glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    char log[2048] = {};
    gl.glGetProgramInfoLog(program, sizeof(log), nullptr, log);
    Log::Error(std::string("Renderer: program ") + name + " does not link: " + log);
    gl.glDeleteProgram(program);
    return 0;
  }
  return program;
}

bool BuildPrograms(Renderer::State& s) {
  const gl::Api& gl = s.gl;
  s.mesh.id = Link(gl, s.api, shaders::kMeshVert, shaders::kMeshFrag, "Mesh");
  s.ui.id = Link(gl, s.api, shaders::kUiVert, shaders::kUiFrag, "Ui");
  s.sky.id = Link(gl, s.api, shaders::kSkyVert, shaders::kSkyFrag, "Sky");
  s.shadow.id = Link(gl, s.api, shaders::kShadowVert, shaders::kShadowFrag, "Shadow");
  if (s.mesh.id == 0 || s.ui.id == 0 || s.sky.id == 0 || s.shadow.id == 0) return false;
  auto at = [&](GLuint program, const char* name) { return gl.glGetUniformLocation(program, name); };
  Renderer::State::MeshProgram& m = s.mesh;
  m.model = at(m.id, "uModel");
  m.normalMatrix = at(m.id, "uNormalMatrix");
  m.viewProjection = at(m.id, "uViewProjection");
  m.color = at(m.id, "uColor");
  m.hasTexture = at(m.id, "uHasTexture");
  m.texture = at(m.id, "uTexture");
  m.hasNormalMap = at(m.id, "uHasNormalMap");
  m.normalMap = at(m.id, "uNormalMap");
  m.unlit = at(m.id, "uUnlit");
  m.ambient = at(m.id, "uAmbient");
  m.sunDirection = at(m.id, "uSunDirection");
  m.sunColor = at(m.id, "uSunColor");
  m.pointCount = at(m.id, "uPointCount");
  m.pointPosition = at(m.id, "uPointPosition");
  m.pointColor = at(m.id, "uPointColor");
  m.pointRange = at(m.id, "uPointRange");
  m.cameraPosition = at(m.id, "uCameraPosition");
  m.repeatUnits = at(m.id, "uRepeatUnits");
  m.groundAmbient = at(m.id, "uGroundAmbient");
  m.fogColor = at(m.id, "uFogColor");
  m.fogDensity = at(m.id, "uFogDensity");
  m.linear = at(m.id, "uLinear");
  m.shadowStrength = at(m.id, "uShadowStrength");
  m.shadowMatrix = at(m.id, "uShadowMatrix");
  m.shadowMap = at(m.id, "uShadowMap");
  m.shadowTexel = at(m.id, "uShadowTexel");
  m.shadowBias = at(m.id, "uShadowBias");
  m.shadowNormalOffset = at(m.id, "uShadowNormalOffset");
  m.shadowTaps = at(m.id, "uShadowTaps");
  Renderer::State::SkyProgram& k = s.sky;
  k.inverseViewProjection = at(k.id, "uInverseViewProjection");
  k.cameraPosition = at(k.id, "uCameraPosition");
  k.horizon = at(k.id, "uHorizon");
  k.zenith = at(k.id, "uZenith");
  k.sunDirection = at(k.id, "uSunDirection");
  k.sunColor = at(k.id, "uSunColor");
  k.clouds = at(k.id, "uClouds");
  k.time = at(k.id, "uTime");
  k.linear = at(k.id, "uLinear");
  s.shadow.model = at(s.shadow.id, "uModel");
  s.shadow.lightViewProjection = at(s.shadow.id, "uLightViewProjection");
  s.ui.screenSize = at(s.ui.id, "uScreenSize");
  s.ui.texture = at(s.ui.id, "uTexture");
  return true;
}

void BuildUiBuffers(Renderer::State& s) {
  const gl::Api& gl = s.gl;
  gl.glGenVertexArrays(1, &s.uiVao);
  gl.glGenBuffers(1, &s.uiVbo);
  gl.glBindVertexArray(s.uiVao);
  gl.glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
  static_assert(sizeof(UiVertex) == 8 * sizeof(float));
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  gl.glEnableVertexAttribArray(0);
  gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
  gl.glEnableVertexAttribArray(1);
  gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  gl.glEnableVertexAttribArray(2);
  gl.glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  gl.glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  gl.glGenTextures(1, &s.whiteTexture);
  gl.glBindTexture(GL_TEXTURE_2D, s.whiteTexture);
  gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

}  // namespace

Renderer::State::~State() {
  if (context != nullptr) {
    for (auto& [key, m] : meshes) {
      gl.glDeleteVertexArrays(1, &m.vao);
      gl.glDeleteBuffers(1, &m.vbo);
      gl.glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [key, t] : textures) gl.glDeleteTextures(1, &t.id);
    if (whiteTexture != 0) gl.glDeleteTextures(1, &whiteTexture);
    if (uiVao != 0) gl.glDeleteVertexArrays(1, &uiVao);
    if (uiVbo != 0) gl.glDeleteBuffers(1, &uiVbo);
    if (shadowMap.framebuffer != 0) gl.glDeleteFramebuffers(1, &shadowMap.framebuffer);
    if (shadowMap.depth != 0) gl.glDeleteTextures(1, &shadowMap.depth);
    if (sky.id != 0) gl.glDeleteProgram(sky.id);
    if (shadow.id != 0) gl.glDeleteProgram(shadow.id);
    if (mesh.id != 0) gl.glDeleteProgram(mesh.id);
    if (ui.id != 0) gl.glDeleteProgram(ui.id);
    SDL_GL_DeleteContext(context);
  }
  if (window != nullptr) SDL_DestroyWindow(window);
  // The video subsystem stays up for the life of the process, for the reason the
  // driver stays loaded (OpenWindow).
}

Renderer* Renderer::Open(Engine& engine, const WindowOptions& options) {
  if (Renderer* existing = Of(engine)) return existing;
  auto state = std::make_unique<State>();
  if (!OpenWindow(*state, options)) return nullptr;
  if (!BuildPrograms(*state)) return nullptr;
  BuildUiBuffers(*state);
  Log::Info("Renderer: " + state->deviceName + " (" + state->versionName + ")");
  return &engine.AddSubsystem<Renderer>(engine, std::move(state));
}

Renderer* Renderer::Of(Engine& engine) { return engine.FindSubsystem<Renderer>(); }

Renderer::Renderer(Engine& engine, std::unique_ptr<State> state) : engine_(engine), state_(std::move(state)) {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(state_->window, &width, &height);
  Screen& screen = Screen::Of(engine_);
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) screen.SetDisplayResolution({mode.w, mode.h});
  // Touch controls are sized in inches from this; X servers often report none or a made-up one.
  float diagonalDpi = 0.0f;
  if (SDL_GetDisplayDPI(0, &diagonalDpi, nullptr, nullptr) == 0) screen.SetDisplayDpi(diagonalDpi);
  screen.SetTouchScreen(SDL_GetNumTouchDevices() > 0);
  screen.OnResized(width, height, (SDL_GetWindowFlags(state_->window) & SDL_WINDOW_FULLSCREEN) != 0);
  state_->appliedScreenRevision = screen.revision();
  hookId_ = engine_.AddStageHook(FrameStage::Render, [this] { DrawFrame(); });
}

Renderer::~Renderer() {
  engine_.RemoveStageHook(hookId_);
  if (state_->framesDrawn > 0) {
    const double frames = static_cast<double>(state_->framesDrawn);
    char line[160];
    std::snprintf(line, sizeof(line), "Renderer: %lld frames drawn, %.1f draw calls and %.0f triangles a frame",
                  static_cast<long long>(state_->framesDrawn), static_cast<double>(drawCallsDrawn_) / frames,
                  static_cast<double>(trianglesDrawn_) / frames);
    Log::Info(line);
  }
}

const std::string& Renderer::deviceName() const { return state_->deviceName; }

GraphicsApi Renderer::graphicsApi() const { return state_->api; }

void Renderer::DrawFrame() {
  if (engine_.inBackground()) {
    WaitInBackground();
    PumpEvents();
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  ApplyScreen();
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(state_->window, &width, &height);
  Screen& screen = Screen::Of(engine_);
  if (width != screen.width() || height != screen.height()) screen.OnResized(width, height, screen.fullScreen());
  frameStats_ = {};
  DrawScene(width, height);
  drawCallsDrawn_ += frameStats_.drawCalls;
  trianglesDrawn_ += frameStats_.triangles;
  DrawUi(width, height);
  if (captureRequested_) Capture(width, height);
  SDL_GL_SwapWindow(state_->window);
  if (++state_->framesDrawn % 120 == 0) ForgetFreedResources();
  lastFrameMilliseconds_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  RenderWorld& world = RenderWorld::Of(engine_);
  ++world.framesDrawn;
  world.lastDrawMilliseconds = lastFrameMilliseconds_;
  PumpEvents();
}

void Renderer::WaitInBackground() {
  using Clock = std::chrono::steady_clock;
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kBackgroundFrameRate));
  const auto now = Clock::now();
  // The first frame in the background waits a whole period, as does one after a late frame.
  if (state_->nextBackgroundFrame <= now || state_->nextBackgroundFrame > now + period) {
    state_->nextBackgroundFrame = now + period;
  }
  std::this_thread::sleep_until(state_->nextBackgroundFrame);
  state_->nextBackgroundFrame += period;
}

void Renderer::Capture(int width, int height) {
  captureRequested_ = false;
  auto frame = Texture::Create(width, height, kBlack);
  const gl::Api& gl = state_->gl;
  gl.glReadBuffer(GL_BACK);
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame->mutableData().data());
  std::vector<uint8_t>& pixels = frame->mutableData();
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  frame->Apply();
  captured_ = std::move(frame);
}

void Renderer::ApplyScreen() {
  Screen& screen = Screen::Of(engine_);
  if (screen.revision() == state_->appliedScreenRevision) return;
  state_->appliedScreenRevision = screen.revision();
  SDL_Window* window = state_->window;
  const bool wantFull = screen.fullScreen();
  SDL_SetWindowFullscreen(window, wantFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!wantFull) SDL_SetWindowSize(window, screen.width(), screen.height());
  SDL_SetRelativeMouseMode(screen.lockState() == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowGrab(window, screen.lockState() == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(screen.cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
}

void Renderer::ForgetFreedResources() {
  State& s = *state_;
  std::erase_if(s.meshes, [&](auto& entry) {
    if (!entry.second.source.expired()) return false;
    s.gl.glDeleteVertexArrays(1, &entry.second.vao);
    s.gl.glDeleteBuffers(1, &entry.second.vbo);
    s.gl.glDeleteBuffers(1, &entry.second.ibo);
    return true;
  });
  std::erase_if(s.textures, [&](auto& entry) {
    if (!entry.second.source.expired()) return false;
    s.gl.glDeleteTextures(1, &entry.second.id);
    return true;
  });
}

}  // namespace engine

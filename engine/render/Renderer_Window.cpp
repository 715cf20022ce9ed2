// Renderer: the window and its OpenGL context, desktop 3.3 core or ES 3.0.
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/internal/RendererState.h"

namespace engine {

namespace {

// Phones and tablets have OpenGL ES only; a build for one (or for a desktop
// that should behave like one) asks for it first.
#if defined(__ANDROID__) || defined(__IPHONEOS__)
constexpr bool kHasDesktopOpenGl = false;
#else
constexpr bool kHasDesktopOpenGl = true;
#endif
#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(VANTORQ_OPENGL_ES)
constexpr GraphicsApi kPlatformApi = GraphicsApi::OpenGlEs;
#else
constexpr GraphicsApi kPlatformApi = GraphicsApi::OpenGl;
#endif

const char* NameOf(GraphicsApi api) { return api == GraphicsApi::OpenGlEs ? "OpenGL ES 3.0" : "OpenGL 3.3 core"; }

// The contexts to try, the wanted one first.
std::vector<GraphicsApi> ContextsToTry(GraphicsApi wanted) {
  const GraphicsApi first = wanted == GraphicsApi::PlatformDefault ? kPlatformApi : wanted;
  if (!kHasDesktopOpenGl) return {GraphicsApi::OpenGlEs};
  const GraphicsApi second = first == GraphicsApi::OpenGlEs ? GraphicsApi::OpenGl : GraphicsApi::OpenGlEs;
  return {first, second};
}

void RequestContext(GraphicsApi api) {
  const bool es = api == GraphicsApi::OpenGlEs;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// A window with a current context of the api; false (the reason logged) when
// this one cannot be had, with nothing left open.
bool TryWindow(Renderer::State& s, const WindowOptions& options, GraphicsApi api) {
  RequestContext(api);
  // One load that is never undone: closing the last window would otherwise unload
  // the GL driver, whose caches then read as leaks of unknown origin. It follows
  // the first request, because SDL picks the driver's interface (GLX or EGL on X11)
  // from the context asked for when it loads.
  static const bool driverLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
  if (!driverLoaded) {
    Log::Warning(std::string("Renderer: no OpenGL driver: ") + SDL_GetError());
    return false;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
  if (s.window == nullptr) {
    Log::Warning(std::string("Renderer: cannot open a window for ") + NameOf(api) + ": " + SDL_GetError());
    return false;
  }
  s.context = SDL_GL_CreateContext(s.window);
  if (s.context == nullptr) {
    Log::Warning(std::string("Renderer: no ") + NameOf(api) + " context: " + SDL_GetError());
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
    return false;
  }
  return true;
}

}  // namespace

bool OpenWindow(Renderer::State& s, const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warning(std::string("Renderer: no display, running headless: ") + SDL_GetError());
    return false;
  }
  // Phones keep the game in landscape whichever way they are turned; desktops ignore it.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  bool opened = false;
  for (GraphicsApi api : ContextsToTry(options.graphicsApi)) {
    if ((opened = TryWindow(s, options, api))) break;
  }
  if (!opened) {
    Log::Warning("Renderer: no OpenGL context, running headless");
    return false;
  }
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  const char* missing = "";
  if (!s.gl.Load(&missing)) {
    Log::Warning(std::string("Renderer: OpenGL lacks ") + missing + ", running headless");
    return false;
  }
  // What the driver made, which the shaders' version line must match.
  s.versionName = reinterpret_cast<const char*>(s.gl.glGetString(GL_VERSION));
  s.api = s.versionName.rfind("OpenGL ES", 0) == 0 ? GraphicsApi::OpenGlEs : GraphicsApi::OpenGl;
  s.deviceName = reinterpret_cast<const char*>(s.gl.glGetString(GL_RENDERER));
  SDL_StopTextInput();  // until an input field asks for it
  return true;
}

}  // namespace engine

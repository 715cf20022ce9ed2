// The renderer's window, context, programs and uploaded resources.
#pragma once

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/WindowOptions.h"
#include "engine/render/internal/GlApi.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

struct Renderer::State {
  struct GpuMesh {
    std::weak_ptr<Mesh> source;
    uint64_t revision = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  struct GpuTexture {
    std::weak_ptr<Texture> source;
    uint64_t revision = 0;
    GLuint id = 0;
  };
  struct MeshProgram {
    GLuint id = 0;
    GLint model = -1, normalMatrix = -1, viewProjection = -1, color = -1, hasTexture = -1, texture = -1,
          hasNormalMap = -1, normalMap = -1, unlit = -1, ambient = -1, sunDirection = -1, sunColor = -1,
          pointCount = -1, pointPosition = -1, pointColor = -1, pointRange = -1, cameraPosition = -1, repeatUnits = -1,
          groundAmbient = -1, fogColor = -1, fogDensity = -1, linear = -1, shadowStrength = -1, shadowMatrix = -1,
          shadowMap = -1, shadowTexel = -1, shadowBias = -1, shadowNormalOffset = -1, shadowTaps = -1;
  };
  struct SkyProgram {
    GLuint id = 0;
    GLint inverseViewProjection = -1, cameraPosition = -1, horizon = -1, zenith = -1, sunDirection = -1, sunColor = -1,
          clouds = -1, time = -1, linear = -1;
  };
  struct ShadowProgram {
    GLuint id = 0;
    GLint model = -1, lightViewProjection = -1;
  };
  // The sun's depth from above, sized by the quality level (0 while none is made).
  struct ShadowMap {
    GLuint framebuffer = 0, depth = 0;
    int size = 0;
  };
  struct UiProgram {
    GLuint id = 0;
    GLint screenSize = -1, texture = -1;
  };

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  gl::Api gl;
  GraphicsApi api = GraphicsApi::OpenGl;  // of the context made
  std::string deviceName;                 // the driver's GL_RENDERER
  std::string versionName;                // its GL_VERSION
  MeshProgram mesh;
  UiProgram ui;
  SkyProgram sky;
  ShadowProgram shadow;
  ShadowMap shadowMap;
  GLuint uiVao = 0, uiVbo = 0;
  GLuint whiteTexture = 0;
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::unordered_map<const Texture*, GpuTexture> textures;
  UiDrawList uiList;
  uint64_t appliedScreenRevision = UINT64_MAX;
  std::map<SDL_FingerID, int> fingers;  // SDL's finger to our small identifier
  bool textInputOn = false;
  int64_t framesDrawn = 0;
  // When the next frame in the background may run.
  std::chrono::steady_clock::time_point nextBackgroundFrame{};

  ~State();
  // The GL names of a mesh or a texture, uploaded when new or changed.
  const GpuMesh& MeshFor(const std::shared_ptr<Mesh>& mesh);
  GLuint TextureFor(const std::shared_ptr<Texture>& texture);
  // The shadow map at the given size, made or remade; false when the driver refuses it.
  bool EnsureShadowMap(int size);
};

// Opens the window with a current context, the one options ask for first (see
// WindowOptions::graphicsApi), and loads the GL table; false with the reason
// logged. Renderer_Window.cpp.
bool OpenWindow(Renderer::State& state, const WindowOptions& options);

}  // namespace engine

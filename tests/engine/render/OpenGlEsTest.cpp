// The renderer on an OpenGL ES 3.0 context (Mesa's, under Xvfb or on EGL in the
// tests): the same shaders compile there and the screenshot scene comes out as
// on the desktop OpenGL 3.3 core context. On X11 both contexts come from GLX (its
// ES profile) or, with SDL_VIDEO_X11_FORCE_EGL=1, both from EGL; the hint
// SDL_OPENGL_ES_DRIVER=1 moves only ES to EGL, which cannot share the process
// with the GLX driver the desktop window loaded first, and fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/SurfaceTextures.h"
#include "tests/engine/render/ScreenshotDemo.h"

using namespace engine;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

struct Picture {
  std::shared_ptr<Texture> frame;
  GraphicsApi api = GraphicsApi::PlatformDefault;  // of the context the window got
  std::string device;
};

// What the screenshot scene lacks: a crate with a repeated checker texture and a
// ridged normal map, so the textured and the derivative-based shading run too.
void AddPatternedCrate(Engine& engine) {
  auto checker = Texture::Create(16, 16);
  auto ridges = Texture::Create(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      checker->SetPixel(x, y, (x / 4 + y / 4) % 2 == 0 ? kWhite : Color::FromBytes(90, 90, 90));
      const float tilt = (x % 8 < 4 ? 0.35f : -0.35f);  // the normal leans left and right in stripes
      ridges->SetPixel(x, y, Color{0.5f + tilt * 0.5f, 0.5f, 0.94f, 1.0f});
    }
  }
  checker->repeat = true;
  checker->filterMode = FilterMode::Point;
  ridges->repeat = true;
  auto material = Material::Create(Color::FromBytes(220, 200, 170), "Patterned crate");
  material->mainTexture = checker;
  material->normalMap = ridges;
  GameObject* crate = engine.CreateObject("Patterned crate");
  crate->transform().SetPosition({-3.6f, 0.7f, -2.6f});
  crate->AddComponent<MeshRenderer>(Mesh::Box(Vector3(1.4f)), material);
}

// And a map's whole look: a painted brick wall laid on in units, the sun's shadow
// map at the high level, the sky with its clouds, ambient from sky and ground,
// fog and linear lighting.
void AddMapLook(Engine& engine) {
  RenderSettings& settings = RenderWorld::Of(engine).settings;
  settings.quality = RenderQuality::High;
  settings.linearLighting = true;
  settings.skyZenithColor = Color::FromBytes(40, 90, 200);
  settings.cloudCover = 0.5f;
  settings.groundAmbientColor = Color::FromBytes(60, 50, 40);
  settings.fogDensity = 0.01f;
  GameObject* wall = engine.CreateObject("Brick wall");
  wall->transform().SetPosition({3.0f, 1.0f, 2.0f});
  wall->AddComponent<MeshRenderer>(Mesh::Box({4.0f, 2.0f, 0.4f}),
                                   SurfaceTextures::MaterialFor(Surface::Brick, Color::FromBytes(190, 90, 70)));
}

// The screenshot scene, drawn for a frame and captured on the next, in a window
// that asks for api first; no frame when no window opens.
Picture RenderTestScene(GraphicsApi api) {
  Engine engine;
  Renderer* renderer = Renderer::Open(engine, {"es test", kWidth, kHeight, false, false, api});
  if (renderer == nullptr) return {};
  vantorq::BuildScreenshotScene(engine);
  AddPatternedCrate(engine);
  AddMapLook(engine);
  engine.Frame(1.0 / 60.0);
  renderer->RequestCapture();
  engine.Frame(1.0 / 60.0);
  return {renderer->capturedFrame(), renderer->graphicsApi(), renderer->deviceName()};
}

struct Difference {
  int largest = 0;      // of one channel, in 1/255 steps
  double mean = 0.0;    // of every channel
  int pixelsOver8 = 0;  // with a channel off by more than 8 steps
};

Difference Compare(const Texture& a, const Texture& b) {
  Difference d;
  const std::vector<uint8_t>& pa = a.data();
  const std::vector<uint8_t>& pb = b.data();
  int64_t sum = 0;
  for (size_t i = 0; i < pa.size(); i += 4) {
    int worst = 0;
    for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(pa[i + c] - pb[i + c]));
    for (size_t c = 0; c < 3; ++c) sum += std::abs(pa[i + c] - pb[i + c]);
    d.largest = std::max(d.largest, worst);
    if (worst > 8) ++d.pixelsOver8;
  }
  d.mean = static_cast<double>(sum) / static_cast<double>(pa.size() / 4 * 3);
  return d;
}

size_t ColourCount(const Texture& frame) {
  std::set<uint32_t> colours;
  const std::vector<uint8_t>& p = frame.data();
  for (size_t i = 0; i < p.size(); i += 4 * 7) colours.insert(p[i] << 16 | p[i + 1] << 8 | p[i + 2]);
  return colours.size();
}

}  // namespace

TEST(OpenGlEs, TheTestSceneLooksTheSameOnTheDesktopAndTheEsContext) {
  const Picture desktop = RenderTestScene(GraphicsApi::OpenGl);
  if (!desktop.frame) GTEST_SKIP() << "no display: run under xvfb-run";
  const Picture es = RenderTestScene(GraphicsApi::OpenGlEs);
  ASSERT_NE(es.frame, nullptr) << "the ES window did not open (its shaders are in the log)";
  ASSERT_EQ(desktop.api, GraphicsApi::OpenGl) << desktop.device;
  ASSERT_EQ(es.api, GraphicsApi::OpenGlEs) << "asked for ES, got a desktop context on " << es.device;
  ASSERT_EQ(es.frame->width(), desktop.frame->width());
  ASSERT_EQ(es.frame->height(), desktop.frame->height());

  // Drawn, not just cleared: boxes, lights and the interface make many colours.
  EXPECT_GT(ColourCount(*es.frame), 50u);
  const Difference d = Compare(*desktop.frame, *es.frame);
  // The same maths in the same precision: at most a rounding step apart, with
  // room for a few edge pixels where the rasteriser may differ.
  EXPECT_LE(d.mean, 0.5) << "largest " << d.largest;
  EXPECT_LE(d.pixelsOver8, kWidth * kHeight / 1000) << "largest " << d.largest << ", mean " << d.mean;
}

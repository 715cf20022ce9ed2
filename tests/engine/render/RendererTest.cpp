// The renderer in a real window (under Xvfb in the tests): pixels of captured
// frames show the scene and the interface; the screenshot demo writes its PNG.
#include <gtest/gtest.h>

#include <filesystem>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/ScreenshotDemo.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Draws small scenes in a real window and checks the colours of chosen pixels in the captured
// frames. The fixture opens the renderer, sets this sky colour and adds a camera; Box adds scene
// objects, and Render runs the frames and returns the picture. At, Near and Describe turn a pixel
// into bytes, compare it and print it on failure. The last test runs the screenshot demo and reads
// its PNG back. Without a display the tests are skipped.
const Color kSky = Color::FromBytes(30, 60, 200);

struct Pixel {
  int r, g, b;
};

// Adding 0.5 rounds to the nearest byte. Plain truncation could turn a stored 30 / 255 into 29.
Pixel At(const Texture& frame, int x, int y) {
  const Color c = frame.GetPixel(x, y);
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

// The tolerance applies to each channel separately and leaves room for small differences between
// drivers.
bool Near(Pixel p, int r, int g, int b, int tolerance = 12) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

std::string Describe(Pixel p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

struct RendererUnderADisplay : testing::Test {
  Engine engine;
  Renderer* renderer = nullptr;

  void SetUp() override {
    renderer = Renderer::Open(engine, {"renderer test", 320, 240, false, false});
    // Skipping in SetUp also keeps the test body from running, so the tests can use renderer
    // without checking it.
    if (renderer == nullptr) GTEST_SKIP() << "no display: run under xvfb-run";
    RenderWorld::Of(engine).settings.skyColor = kSky;
    engine.CreateObject("Camera")->AddComponent<Camera>();  // at the origin, looking along +Z
  }

  MeshRenderer* Box(Vector3 position, Color color, bool unlit) {
    GameObject* box = engine.CreateObject("Box");
    box->transform().SetPosition(position);
    auto material = Material::Create(color);
    // An unlit material shows its colour as given, so pixels can be compared with it directly,
    // with no light in the scene.
    material->unlit = unlit;
    return box->AddComponent<MeshRenderer>(Mesh::Box(Vector3(2.0f)), material);
  }

  std::shared_ptr<Texture> Render() {
    engine.Frame(1.0 / 60.0);
    // The capture is requested between two frames: the first takes in the scene changes, the
    // second is the one that is captured.
    renderer->RequestCapture();
    engine.Frame(1.0 / 60.0);
    auto frame = renderer->capturedFrame();
    EXPECT_NE(frame, nullptr);
    EXPECT_EQ(frame->width(), 320);
    EXPECT_EQ(frame->height(), 240);
    return frame;
  }
};

}  // namespace

TEST_F(RendererUnderADisplay, AScreenshotShowsTheRenderedBoxAndTheInterfaceText) {
  Box({0, 0, 5}, Color::FromBytes(255, 0, 0), true);
  GameObject* canvasObject = engine.CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  GameObject* panel = engine.CreateObject("Panel", &canvasObject->transform());
  auto& panelRect = RectTransform::Of(*panel);
  // Anchor and pivot at the bottom left put the panel at x 10 to 110 and y 10 to 60, so the pixel
  // (60, 35) tested below is its middle.
  panelRect.SetAnchor({0, 0});
  panelRect.SetPivot({0, 0});
  panelRect.SetSize({100, 50});
  panelRect.SetAnchoredPosition({10, 10});
  panel->AddComponent<Image>()->color = Color::FromBytes(0, 255, 0);
  GameObject* label = engine.CreateObject("Label", &canvasObject->transform());
  auto& labelRect = RectTransform::Of(*label);
  // Anchored at the top left: with a height of 240 the label reaches from y = 230 down to 170, and
  // from x = 10 to 310. The inLabel test below uses the same limits, so change both together.
  labelRect.SetAnchor({0, 1});
  labelRect.SetPivot({0, 1});
  labelRect.SetSize({300, 60});
  labelRect.SetAnchoredPosition({10, -10});
  auto* text = label->AddComponent<Text>();
  text->text = "HELLO";
  text->fontSize = 40;

  const auto frame = Render();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(Near(At(*frame, 160, 120), 255, 0, 0)) << Describe(At(*frame, 160, 120)) << " at the centre";
  EXPECT_TRUE(Near(At(*frame, 4, 120), 30, 60, 200)) << Describe(At(*frame, 4, 120)) << " at the left edge";
  EXPECT_TRUE(Near(At(*frame, 60, 35), 0, 255, 0)) << Describe(At(*frame, 60, 35)) << " in the panel";
  int white = 0, whiteOutsideLabel = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      const Pixel p = At(*frame, x, y);
      // Red box, green panel and blue sky each have a channel well under 200, so what passes is
      // the text.
      if (p.r < 200 || p.g < 200 || p.b < 200) continue;
      const bool inLabel = x >= 10 && x < 310 && y >= 170 && y < 230;
      (inLabel ? white : whiteOutsideLabel) += 1;
    }
  }
  EXPECT_GT(white, 150) << "the text's glyphs";
  EXPECT_EQ(whiteOutsideLabel, 0);
  EXPECT_FALSE(renderer->deviceName().empty());
}

TEST_F(RendererUnderADisplay, ALitBoxIsBrighterOnItsSunlitFace) {
  // With the sun off, a white surface shows exactly this colour, which the ambient check relies
  // on.
  RenderWorld::Of(engine).settings.ambientColor = Color::FromBytes(40, 40, 40);
  Box({0, 0, 5}, kWhite, false);
  GameObject* sun = engine.CreateObject("Sun");  // shining along +Z, onto the face the camera sees
  auto* light = sun->AddComponent<Light>();
  // The returned frame lives until the end of this statement, long enough for At to copy the pixel
  // out.
  const Pixel lit = At(*Render(), 160, 120);
  light->SetEnabled(false);
  // Render runs new frames, so this picture is taken after the light was switched off.
  const Pixel ambient = At(*Render(), 160, 120);
  EXPECT_TRUE(Near(ambient, 40, 40, 40, 3)) << Describe(ambient);
  EXPECT_GT(lit.r, 230) << Describe(lit);
}

TEST_F(RendererUnderADisplay, AFarObjectOnACulledLayerIsNotDrawn) {
  MeshRenderer* box = Box({0, 0, 50}, Color::FromBytes(255, 0, 0), true);
  Camera* camera = RenderWorld::Of(engine).cameras().front();
  EXPECT_TRUE(Near(At(*Render(), 160, 120), 255, 0, 0));
  // The box is 50 away on layer 0, so a limit of 40 hides it and the sky shows at the centre.
  camera->layerCullDistances[0] = 40.0f;
  EXPECT_TRUE(Near(At(*Render(), 160, 120), 30, 60, 200));
  box->gameObject().layer = 3;  // other layers keep the far plane
  EXPECT_TRUE(Near(At(*Render(), 160, 120), 255, 0, 0));
}

TEST(ScreenshotDemo, WritesAPngOfTheTestScene) {
  {
    // The block closes the probe engine before the demo opens a window of its own.
    Engine probe;
    if (Renderer::Open(probe, {"probe", 64, 64, false, false}) == nullptr) GTEST_SKIP() << "no display";
  }
  // A folder of its own: the ctest entries of this executable run side by side.
  const testing_support::TempFolder folder{"vantorq-screenshot"};
  const std::string path = (folder.path() / "screenshot.png").string();
  ASSERT_EQ(vantorq::RunScreenshotDemo(path, 3), 0);
  int width = 0, height = 0, channels = 0;
  // The final 3 asks for RGB whatever the file holds, so the three-byte stride used below is
  // right; channels would still report the file's own count.
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 960);
  EXPECT_EQ(height, 540);
  // Many colours: the scene was drawn, not just cleared.
  std::set<int> colours;
  // Takes every 37th pixel, about 14,000 of 518,400. As 37 does not divide the width of 960, the
  // samples shift from row to row and do not stay in fixed columns.
  for (int i = 0; i < width * height; i += 37) {
    // Packs the three bytes into one int, so each distinct colour is counted once in the set.
    colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
  }
  stbi_image_free(pixels);
  EXPECT_GT(colours.size(), 50u);
}

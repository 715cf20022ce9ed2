// The renderer's test scene and its run.
#include "tests/engine/render/ScreenshotDemo.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace vantorq {

using namespace engine;

namespace {

// Builds a fixed 3D scene with a mock interface over it, draws it through a renderer and saves one
// frame as a PNG. RunScreenshotDemo opens the renderer on a fresh engine first, then fills the
// scene, times the plain frames and asks for a capture just before the last one. World objects go
// through AddShape, interface objects through Widget, which Label and Picture build on. The engine
// is stepped by this fixed time, so the simulated time per frame does not depend on how long
// drawing takes.
constexpr double kFrameSeconds = 1.0 / 60.0;

// The name serves both the object and its material. The position is where the mesh's own origin
// goes, and leaving out the angles means no rotation.
void AddShape(Engine& engine, const char* name, std::shared_ptr<Mesh> mesh, Color color, Vector3 position,
              Vector3 euler = Vector3(0.0f)) {
  GameObject* object = engine.CreateObject(name);
  object->transform().SetPositionAndRotation(position, math::Euler(euler));
  object->AddComponent<MeshRenderer>(std::move(mesh), Material::Create(color, name));
}

void BuildWorld(Engine& engine) {
  RenderWorld::Of(engine).settings.skyColor = Color::FromBytes(128, 174, 222);
  RenderWorld::Of(engine).settings.ambientColor = Color::FromBytes(70, 76, 92);
  GameObject* camera = engine.CreateObject("Main Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition({0.0f, 3.2f, -8.5f});
  // The position has to be set first, because the direction to the target is worked out from where
  // the camera stands.
  camera->transform().LookAt({0.0f, 0.6f, 0.0f});
  camera->AddComponent<Camera>()->fieldOfView = 55.0f;

  GameObject* sun = engine.CreateObject("Sun");
  // Only the angles are set here: this light keeps its default type, while the lamp below is
  // switched to a point light and needs a position and a range.
  sun->transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
  sun->AddComponent<Light>()->intensity = 0.9f;
  GameObject* lamp = engine.CreateObject("Lamp");
  lamp->transform().SetPosition({2.5f, 1.5f, -1.5f});
  auto* point = lamp->AddComponent<Light>();
  point->type = LightType::Point;
  point->color = Color::FromBytes(255, 170, 80);
  point->intensity = 1.5f;
  // Far enough to take in the shapes' centres: the farthest, the blue crate's, is about 5.8 units
  // from the lamp.
  point->range = 6.0f;

  AddShape(engine, "Ground", Mesh::Plane(30, 30), Color::FromBytes(96, 120, 88), {0, 0, 0});
  // A solid shape's y is half its height, so that it rests on the ground at y 0: this crate is 1.6
  // high and sits at 0.8, the capsule below is 1.8 high and sits at 0.9.
  AddShape(engine, "Red crate", Mesh::Box(Vector3(1.6f)), Color::FromBytes(200, 50, 45), {0, 0.8f, 0}, {0, 25, 0});
  AddShape(engine, "Blue crate", Mesh::Box({1, 2.4f, 1}), Color::FromBytes(50, 90, 200), {-2.6f, 1.2f, 1.2f});
  AddShape(engine, "Yellow crate", Mesh::Box(Vector3(0.8f)), Color::FromBytes(230, 200, 60), {2.2f, 0.4f, -0.6f},
           {0, -15, 0});
  AddShape(engine, "Soldier", Mesh::Capsule(0.4f, 1.8f), Color::FromBytes(90, 110, 70), {1.2f, 0.9f, 1.8f});
  AddShape(engine, "Barrel", Mesh::Cylinder(0.45f, 1.1f), Color::FromBytes(120, 70, 40), {-1.2f, 0.55f, -1.4f});
  AddShape(engine, "Ball", Mesh::Sphere(0.5f), Color::FromBytes(235, 235, 235), {3.4f, 0.5f, 2.0f});
}

// The position is the offset of the pivot from the anchor point in the parent, with y pointing up.
// With anchor and pivot both at {1, 0}, a position of {-40, 90} puts the right edge 40 units
// inside the parent's right edge and the bottom 90 units up.
RectTransform& Widget(Engine& engine, const char* name, Transform& parent, Vector2 anchor, Vector2 pivot, Vector2 size,
                      Vector2 position) {
  GameObject* object = engine.CreateObject(name, &parent);
  auto& rt = RectTransform::Of(*object);
  rt.SetAnchor(anchor);
  rt.SetPivot(pivot);
  rt.SetSize(size);
  rt.SetAnchoredPosition(position);
  return rt;
}

Text& Label(Engine& engine, const char* name, Transform& parent, Vector2 anchor, Vector2 size, Vector2 position,
            const std::string& text, int fontSize, TextAnchor alignment) {
  // The anchor doubles as the pivot, so a label hangs from the same corner of its box as of its
  // parent: the title's top-left corner lands 24 right of and 18 below the canvas's.
  RectTransform& rt = Widget(engine, name, parent, anchor, anchor, size, position);
  auto* label = rt.gameObject().AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  // Lets presses pass through the text to whatever lies beneath it.
  label->raycastTarget = false;
  rt.gameObject().AddComponent<Shadow>()->effectDistance = {2, -2};
  return *label;
}

Image& Picture(Engine& engine, const char* name, Transform& parent, Vector2 anchor, Vector2 pivot, Vector2 size,
               Vector2 position, std::shared_ptr<Sprite> sprite, Color color) {
  RectTransform& rt = Widget(engine, name, parent, anchor, pivot, size, position);
  auto* image = rt.gameObject().AddComponent<Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  return *image;
}

// Creation order matters: later siblings draw over earlier ones, so each background must come
// before its icon.
void BuildInterface(Engine& engine) {
  GameObject* root = engine.CreateObject("Canvas");
  root->AddComponent<Canvas>();
  Transform& canvas = root->transform();
  const Color hud{1, 1, 1, 0.85f};
  Label(engine, "Title", canvas, {0, 1}, {500, 60}, {24, -18}, "VANTORQ", 44, TextAnchor::UpperLeft);
  Label(engine, "Kill feed", canvas, {1, 1}, {600, 40}, {-20, -24},
        "<color=#FF5A4A>Guest 48213</color> <color=#E6E6E6>killed</color> <color=#5AA0FF>Bob</color>", 24,
        TextAnchor::UpperRight);
  Label(engine, "Health", canvas, {0, 0}, {200, 50}, {200, 24}, "HP 100", 30, TextAnchor::LowerLeft);

  Picture(engine, "Moviment Circle", canvas, {0, 0}, {0, 0}, {120, 120}, {40, 90}, ProceduralSprites::Ring(128, 8),
          hud);
  // Shares its centre with the ring above: 40 + 120 / 2 and 50 + 100 / 2 both give x 100, and the
  // two y values both give 150.
  Picture(engine, "Moviment Button", canvas, {0, 0}, {0, 0}, {100, 100}, {50, 100}, ProceduralSprites::Circle(128),
          Color{1, 1, 1, 0.5f});
  Picture(engine, "Fire button background", canvas, {1, 0}, {1, 0}, {100, 100}, {-40, 90},
          ProceduralSprites::Circle(128), Color{1, 1, 1, 0.45f});
  // Centred on its background: 58 + 64 / 2 and 40 + 100 / 2 are both 90 units from the right edge,
  // and both centres are 140 units up.
  Picture(engine, "Fire button icon", canvas, {1, 0}, {1, 0}, {64, 64}, {-58, 108},
          ProceduralSprites::Icon(IconShape::Crosshair, 64), hud);
  Picture(engine, "Crosshair", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {36, 36}, {0, 0},
          ProceduralSprites::Icon(IconShape::Plus, 64), hud);
  Image& plate = Picture(engine, "Play plate", canvas, {0.5f, 0}, {0.5f, 0}, {220, 64}, {0, 24},
                         ProceduralSprites::RoundedPlate(220, 64, 18), Color::FromBytes(40, 48, 64, 220));
  // A child of the plate with the same size and centre, so the word stays in the middle wherever
  // the plate is moved.
  Label(engine, "Play label", plate.transform(), {0.5f, 0.5f}, {220, 64}, {0, 0}, "PLAY", 30, TextAnchor::MiddleCenter);
}

}  // namespace

void BuildScreenshotScene(Engine& engine) {
  BuildWorld(engine);
  BuildInterface(engine);
}

int RunScreenshotDemo(const std::string& pngPath, int frames) {
  Engine engine;
  Renderer* renderer = Renderer::Open(engine, {"Vantorq screenshot", 960, 540, false, false});
  if (renderer == nullptr) {
    Log::Error("Screenshot: no window could be opened");
    return 1;
  }
  BuildScreenshotScene(engine);
  // At least one frame is needed, since the last one is the capture. With 10 frames the loop draws
  // 9 timed ones and the tenth is saved; with 1 the loop does not run.
  frames = std::max(1, frames);
  double drawMilliseconds = 0.0;
  for (int i = 1; i < frames; ++i) {
    engine.Frame(kFrameSeconds);
    drawMilliseconds += renderer->lastFrameMilliseconds();
  }
  // The request has to precede the frame it captures, and the image is read only after that frame
  // has run.
  renderer->RequestCapture();
  engine.Frame(kFrameSeconds);
  const auto frame = renderer->capturedFrame();
  if (!frame || !PngWriter::Write(*frame, pngPath)) return 1;
  // Guards the division below: with a single frame nothing was timed and frames - 1 is zero.
  if (frames > 1) {
    char line[160];
    // snprintf cuts the line to fit the buffer, so a very long device name shortens the message
    // and cannot overrun it.
    std::snprintf(line, sizeof(line), "Screenshot: %d frames drawn at %d x %d, %.2f ms a frame on average (%s)",
                  frames - 1, frame->width(), frame->height(), drawMilliseconds / (frames - 1),
                  renderer->deviceName().c_str());
    Log::Info(line);
  }
  Log::Info("Screenshot written: " + pngPath);
  return 0;
}

}  // namespace vantorq

// A headless engine with a screen-sized canvas, and pointer helpers.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace testing_support {

// Gives each test a fresh engine with a 1280 x 720 screen and one canvas, since the test library
// constructs a new fixture per test. Element builds widgets under that canvas, and Click and Frame
// push input through by stepping the engine.
struct UiFixture : testing::Test {
  static constexpr double kFrame = 1.0 / 60.0;
  engine::Engine engine;
  engine::Canvas* canvas = nullptr;

  UiFixture() {
    engine::Screen::Of(engine).SetResolution(1280, 720, false);
    canvas = engine.CreateObject("Canvas")->AddComponent<engine::Canvas>();
  }

  engine::Input& input() { return engine::Input::Of(engine); }

  // An object under a parent (the canvas by default) with a rect transform.
  engine::RectTransform& Element(const char* name, engine::Vector2 anchor, engine::Vector2 pivot, engine::Vector2 size,
                                 engine::GameObject* parent = nullptr) {
    // A null parent means the canvas. The anchored position is not set here, so callers add it
    // when they need an offset.
    engine::GameObject* object =
        engine.CreateObject(name, &(parent != nullptr ? parent : &canvas->gameObject())->transform());
    auto& rt = engine::RectTransform::Of(*object);
    rt.SetAnchor(anchor);
    rt.SetPivot(pivot);
    rt.SetSize(size);
    return rt;
  }

  void Frame() { engine.Frame(kFrame); }

  void Click(engine::Vector2 at, int finger = 0) {
    input().BeginTouch(finger, at);
    // The press gets its own frame, so widgets see it before the release.
    Frame();
    input().EndTouch(finger, at);
    Frame();
  }
};

}  // namespace testing_support

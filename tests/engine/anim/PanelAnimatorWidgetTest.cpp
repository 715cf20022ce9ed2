// The panel animator moving real interface widgets on a canvas: what slides is
// what the pointer finds, and the shown place survives a change of screen size.
#include <gtest/gtest.h>

#include "engine/anim/PanelAnimator.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

struct Options {
  Engine engine;
  GameObject* panel = nullptr;
  Button* close = nullptr;
  int clicks = 0;

  Options() {
    Screen::Of(engine).SetResolution(1280, 720, false);
    auto* canvas = engine.CreateObject("Canvas")->AddComponent<Canvas>();
    // A panel anchored to the top-right corner, 20 units in from it, with a button.
    panel = engine.CreateObject("options", &canvas->transform());
    RectTransform& rect = RectTransform::Of(*panel);
    rect.SetAnchor({1, 1});
    rect.SetPivot({1, 1});
    rect.SetSize({300, 200});
    rect.SetAnchoredPosition({-20, -20});
    panel->AddComponent<Image>();
    GameObject* button = engine.CreateObject("close", &panel->transform());
    RectTransform& buttonRect = RectTransform::Of(*button);
    buttonRect.SetSize({100, 40});
    button->AddComponent<Image>();
    close = button->AddComponent<Button>();
    close->onClick.AddListener([this] { ++clicks; });
    engine.Frame(1.0 / 60.0);
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) engine.Frame(1.0 / 60.0);
  }
  Rect panelRect() { return RectTransform::Of(*panel).screenRect(); }
  void Click(Vector2 at) {
    Input::Of(engine).BeginTouch(0, at);
    engine.Frame(1.0 / 60.0);
    Input::Of(engine).EndTouch(0, at);
    engine.Frame(1.0 / 60.0);
  }
};

TEST(PanelAnimatorWidgets, APanelMovedOutLeavesTheScreenAndItsButtonsWithIt) {
  Options options;
  const Rect shown = options.panelRect();
  EXPECT_FLOAT_EQ(shown.x, 1280 - 20 - 300);
  EXPECT_FLOAT_EQ(shown.y, 720 - 20 - 200);
  const Vector2 buttonCentre = shown.center();
  options.Click(buttonCentre);
  EXPECT_EQ(options.clicks, 1);

  PanelAnimator::MoveOut(*options.panel, true);
  options.Run(0.6);
  EXPECT_LT(options.panelRect().max().y, 0.0f);  // below the bottom edge
  options.Click(buttonCentre);
  EXPECT_EQ(options.clicks, 1);

  PanelAnimator::MoveIn(*options.panel, true);
  options.Run(0.6);
  EXPECT_FLOAT_EQ(options.panelRect().x, shown.x);
  EXPECT_FLOAT_EQ(options.panelRect().y, shown.y);
  options.Click(buttonCentre);
  EXPECT_EQ(options.clicks, 2);
}

TEST(PanelAnimatorWidgets, AfterTheScreenSizeChangesAPanelMovesBackToItsAnchoredPlace) {
  Options options;
  PanelAnimator::MoveOut(*options.panel, false);
  options.Run(0.6);
  Screen::Of(options.engine).SetResolution(1920, 1080, true);  // full screen while the panel is out
  options.Run(0.1);
  PanelAnimator::MoveIn(*options.panel, false);
  options.Run(0.6);
  EXPECT_FLOAT_EQ(options.panelRect().x, 1920 - 20 - 300);
  EXPECT_FLOAT_EQ(options.panelRect().y, 1080 - 20 - 200);
  EXPECT_EQ(RectTransform::Of(*options.panel).anchoredPosition(), Vector2(-20, -20));
}

}  // namespace
}  // namespace engine

// The widgets a player sees on the screen, for the layout tests of menus: every
// active button, toggle and field under a root canvas, by the part of it its
// scrolled viewports show, less those of a window that another window covers at
// their centre (a panel slid out and parked off the screen counts as not shown).
// ExpectFitsOnScreen fails for a shown widget cut by the screen's edge and for
// two that overlap.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace testing_support {

struct Placed {
  const engine::GameObject* object;
  std::string path;
  engine::Rect rect;
};

inline std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name;
  for (const engine::Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
    path = t->gameObject().name + "/" + path;
  }
  return path;
}

inline engine::Rect Intersection(const engine::Rect& a, const engine::Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax());
  const float y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The shown part of every active widget under `object`, clipped by the viewports above it.
inline void Collect(engine::GameObject& object, engine::Rect clip, bool clipped, std::vector<Placed>& out) {
  if (!object.activeInHierarchy()) return;
  if (object.GetComponent<engine::RectMask>() != nullptr) {
    const engine::Rect viewport = engine::RectTransform::Of(object).screenRect();
    clip = clipped ? Intersection(clip, viewport) : viewport;
    clipped = true;
  }
  if (object.GetComponent<engine::Selectable>() != nullptr) {
    engine::Rect rect = engine::RectTransform::Of(object).screenRect();
    if (clipped) rect = Intersection(rect, clip);
    if (rect.width > 0.0f && rect.height > 0.0f) out.push_back({&object, PathOf(object), rect});
  }
  for (engine::Transform* child : object.transform().children()) Collect(child->gameObject(), clip, clipped, out);
}

// The window an object is part of: the child of its canvas it sits under.
inline const engine::Transform* WindowOf(const engine::GameObject& object) {
  const engine::Transform* t = &object.transform();
  while (t->parent() != nullptr && t->parent()->parent() != nullptr) t = t->parent();
  return t;
}

// Whether another window, drawn over this widget's one, covers its centre.
inline bool UnderAnotherWindow(const engine::UiSystem& ui, const Placed& widget) {
  const engine::Graphic* top = ui.Raycast(widget.rect.center());
  return top != nullptr && WindowOf(top->gameObject()) != WindowOf(*widget.object);
}

// Every shown widget inside the screen, no two overlapping; `window` names the case.
inline void ExpectFitsOnScreen(engine::Engine& engine, const std::string& window) {
  engine::UiSystem::Of(engine).UpdateLayout();
  const engine::Screen& screen = engine::Screen::Of(engine);
  const engine::Rect surface{0.0f, 0.0f, static_cast<float>(screen.width()), static_cast<float>(screen.height())};
  std::vector<Placed> widgets;
  std::vector<Placed> all;
  for (engine::GameObject* root : engine.RootObjects()) {
    if (root->GetComponent<engine::Canvas>() != nullptr) Collect(*root, surface, false, all);
  }
  const engine::UiSystem& ui = engine::UiSystem::Of(engine);
  for (const Placed& w : all) {
    // A panel slid out is parked wholly off the screen: not shown, not cut.
    const engine::Rect shown = Intersection(w.rect, surface);
    if (shown.width <= 0.0f || shown.height <= 0.0f) continue;
    if (!UnderAnotherWindow(ui, w)) widgets.push_back(w);
  }
  EXPECT_FALSE(widgets.empty()) << window << ": no widget shown";
  constexpr float kSlack = 0.5f;  // rounding of the scale
  for (const Placed& w : widgets) {
    EXPECT_TRUE(w.rect.x >= -kSlack && w.rect.y >= -kSlack && w.rect.xMax() <= surface.width + kSlack &&
                w.rect.yMax() <= surface.height + kSlack)
        << window << ": " << w.path << " at " << w.rect.x << "," << w.rect.y << " size " << w.rect.width << "x"
        << w.rect.height << " leaves the " << surface.width << "x" << surface.height << " screen";
  }
  for (size_t i = 0; i < widgets.size(); ++i) {
    for (size_t j = i + 1; j < widgets.size(); ++j) {
      const engine::Rect both = Intersection(widgets[i].rect, widgets[j].rect);
      EXPECT_FALSE(both.width > 1.0f && both.height > 1.0f)
          << window << ": " << widgets[i].path << " and " << widgets[j].path << " overlap by " << both.width << "x"
          << both.height;
    }
  }
}

}  // namespace testing_support

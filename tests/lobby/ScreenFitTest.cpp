// Every lobby window on the screens of landscape phones and tablets, from 4:3 to
// 21:9, and in a portrait desktop window: in a real window (under Xvfb in the
// tests; headless without a display, where the layout is the same), every
// button, toggle and field of the open window lies inside the drawing surface
// and no two of them overlap. Widgets in a scrolled list count by the part its
// viewport shows; those of a window under the open one (another window covers
// their centre) are not part of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

struct Device {
  const char* name;
  int width;
  int height;
};

std::ostream& operator<<(std::ostream& out, const Device& device) {
  return out << device.name << " " << device.width << "x" << device.height;
}

struct Placed {
  const engine::GameObject* object;
  std::string path;
  engine::Rect rect;
};

std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name;
  for (const engine::Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
    path = t->gameObject().name + "/" + path;
  }
  return path;
}

engine::Rect Intersection(const engine::Rect& a, const engine::Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax());
  const float y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The shown part of every active widget under `object`, clipped by the viewports above it.
void Collect(engine::GameObject& object, engine::Rect clip, bool clipped, std::vector<Placed>& out) {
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
const engine::Transform* WindowOf(const engine::GameObject& object) {
  const engine::Transform* t = &object.transform();
  while (t->parent() != nullptr && t->parent()->parent() != nullptr) t = t->parent();
  return t;
}

// Whether another window, drawn over this widget's one, covers its centre.
bool UnderAnotherWindow(const engine::UiSystem& ui, const Placed& widget) {
  const engine::Graphic* top = ui.Raycast(widget.rect.center());
  return top != nullptr && WindowOf(top->gameObject()) != WindowOf(*widget.object);
}

}  // namespace

class LobbyOnAScreen : public LobbyFixture, public ::testing::WithParamInterface<Device> {
 protected:
  void TearDown() override {
    LobbyFixture::TearDown();
    window_ = nullptr;
  }

  // The menu on the device: in a window when there is a display.
  ConnectMenu& Start() {
    const Device device = GetParam();
    addSubsystems = [this, device](engine::Engine& engine) {
      window_ = engine::Renderer::Open(engine, {"fit test", device.width, device.height, false, false});
      // The lobby sizes its drawing surface from the device's screen, not the test display's.
      engine::Screen::Of(engine).SetDisplayResolution({device.width, device.height});
    };
    ConnectMenu& menu = StartGame(device.width, device.height);
    Settle();
    return menu;
  }

  // Frames enough for the window's size to apply and the panels to slide in.
  void Settle() {
    RunFor(0.8);
    engine::UiSystem::Of(*game).UpdateLayout();
  }

  // Every shown widget inside the surface, no two overlapping; `window` names the case.
  void ExpectFits(const std::string& window) {
    Settle();
    const engine::Screen& screen = engine::Screen::Of(*game);
    const engine::Rect surface{0.0f, 0.0f, static_cast<float>(screen.width()), static_cast<float>(screen.height())};
    std::vector<Placed> widgets;
    std::vector<Placed> all;
    for (engine::GameObject* root : game->RootObjects()) {
      if (root->GetComponent<engine::Canvas>() != nullptr) Collect(*root, surface, false, all);
    }
    const engine::UiSystem& ui = engine::UiSystem::Of(*game);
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

  engine::Renderer* window_ = nullptr;
};

TEST_P(LobbyOnAScreen, EveryWindowOfTheLobbyFitsWithNoWidgetsOverlapping) {
  ConnectMenu& menu = Start();
  if (window_ == nullptr) std::cout << "[ note ] no display: the layout is checked headless\n";
  OpenRoom("Crowded", Room("Favela", "TDM", 10));
  OpenRoom("Duel", Room("Favela", "FFA", 2), "eu");
  ExpectFits("first screen");

  Press("DailyBonusButton");
  ExpectFits("daily bonus");
  Press("DailyClose");

  Press("LeaderShopButton");
  ExpectFits("leader shop");
  Press("ShopClose");
  EXPECT_TRUE(Shown("PlayFirstScreen/PlayButton")) << "the first screen is back when the shop closes";

  Press("OptionsButton");
  ExpectFits("options");
  Press("Options/SettingsAndQuit/OpenSettings");
  ExpectFits("settings");
  Press("SettingsWindow/SettingsBack");
  Press("Options/OptionsClose");

  Press("PlayButton");
  ExpectFits("regions");
  Press("Region4");
  ASSERT_TRUE(RunUntil([&] { return !menu.state().refreshingRooms; }));
  ExpectFits("room browser");
  Press("CharacterButton");
  ExpectFits("character choice");
  Press("ChooseCharButton");
  Press("CreateRoomButton");
  ExpectFits("room creation");
}

// 4:3 and 16:10 tablets, a 16:9 phone, 19.5:9 and 20:9 phones, an 18.5:9 one at
// its full resolution, and a portrait desktop window (the landscape layout letterboxed).
INSTANTIATE_TEST_SUITE_P(Devices, LobbyOnAScreen,
                         ::testing::Values(Device{"tablet", 1024, 768}, Device{"phone16x9", 1280, 720},
                                           Device{"phone19x9", 2340, 1080}, Device{"phone20x9", 2400, 1080},
                                           Device{"phone18x9", 2960, 1440}, Device{"portrait", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

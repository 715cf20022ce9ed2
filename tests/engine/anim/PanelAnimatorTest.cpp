// The panel animator sliding panels in and out through a real engine.
#include <gtest/gtest.h>

#include "engine/anim/PanelAnimator.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

// A panel with two children, each at a place of its own. The offsets from zero matter: a slide
// that set absolute positions instead of moving relative to the shown place would fail the checks.
// No animator is added here, since the static moves provide it.
struct Menu {
  Engine engine;
  GameObject* panel = engine.CreateObject("options");
  GameObject* first = engine.CreateObject("first", &panel->transform());
  GameObject* second = engine.CreateObject("second", &panel->transform());
  Menu() {
    panel->transform().SetLocalPosition({10, 20, 0});
    first->transform().SetLocalPosition({0, 5, 0});
    second->transform().SetLocalPosition({0, -5, 0});
  }
  void Run(double seconds, double dt = 0.05) {
    for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) engine.Frame(dt);
  }
};

TEST(PanelAnimator, MovingOutSlidesThePanelAndItsChildrenOffScreenOneAfterTheOther) {
  Menu menu;
  // With true the children slide along, each through its own animator; the later tests pass false
  // and move the panel alone.
  PanelAnimator::MoveOut(*menu.panel, true);
  auto* animator = menu.panel->GetComponent<PanelAnimator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_FALSE(animator->isIn());
  EXPECT_TRUE(animator->isMoving());
  menu.Run(0.35);
  EXPECT_EQ(menu.panel->transform().localPosition(), Vector3(10, 20 - 2000, 0));
  EXPECT_FALSE(animator->isMoving());
  EXPECT_TRUE(menu.second->GetComponent<PanelAnimator>()->isMoving());  // starts 0.1 s later
  menu.Run(0.1);
  EXPECT_EQ(menu.first->transform().localPosition(), Vector3(0, 5 - 2000, 0));
  EXPECT_EQ(menu.second->transform().localPosition(), Vector3(0, -5 - 2000, 0));
  // Moving out only shifts the panel. It stays active, and hiding it is left to the caller.
  EXPECT_TRUE(menu.panel->activeSelf());
}

TEST(PanelAnimator, MovingInActivatesThePanelAndBringsItBackToItsShownPlace) {
  Menu menu;
  PanelAnimator::MoveOut(*menu.panel, false);
  menu.Run(0.5);
  menu.panel->SetActive(false);
  PanelAnimator::MoveIn(*menu.panel, false);
  // The move must activate the panel before any frame is stepped.
  EXPECT_TRUE(menu.panel->activeSelf());
  menu.Run(0.1);
  const float y = menu.panel->transform().localPosition().y;
  // A tenth of a second in, the panel is strictly between its hidden y of -1980 and its shown y of
  // 20, so it slides instead of jumping.
  EXPECT_GT(y, 20 - 2000);
  EXPECT_LT(y, 20);
  menu.Run(0.3);
  EXPECT_EQ(menu.panel->transform().localPosition(), Vector3(10, 20, 0));
  EXPECT_TRUE(menu.panel->GetComponent<PanelAnimator>()->isIn());
}

TEST(PanelAnimator, APanelDeactivatedMidSlideLandsAtOnce) {
  Menu menu;
  PanelAnimator::MoveOut(*menu.panel, false);
  menu.Run(0.1);
  // The slide is not finished after 0.1 seconds. Deactivating completes it on the spot, so the
  // panel is not left half way.
  menu.panel->SetActive(false);
  EXPECT_EQ(menu.panel->transform().localPosition(), Vector3(10, 20 - 2000, 0));
  EXPECT_FALSE(menu.panel->GetComponent<PanelAnimator>()->isMoving());
}

TEST(PanelAnimator, AMoveStartedDuringAnotherTurnsBackFromWhereThePanelIs) {
  Menu menu;
  PanelAnimator::MoveOut(*menu.panel, false);
  menu.Run(0.1);
  // The way back starts at the present position, but its goal is still the original shown place,
  // not the point where the panel turned.
  PanelAnimator::MoveIn(*menu.panel, false);
  menu.Run(0.05);
  EXPECT_GT(menu.panel->transform().localPosition().y, 20 - 2000);
  menu.Run(0.4);
  EXPECT_EQ(menu.panel->transform().localPosition(), Vector3(10, 20, 0));
}

}  // namespace
}  // namespace engine

// The options panel in the lobby and in a match.
#include <gtest/gtest.h>

#include "engine/anim/PanelAnimator.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "lobby/ConnectMenu.h"
#include "lobby/OptionsReturn.h"
#include "match/RoomController.h"
#include "profile/PrefsFile.h"
#include "tests/support/RoomControllerProbe.h"
#include "tests/support/TestSupport.h"
#include "ui/OptionsSettings.h"

using engine::Engine;
using engine::GameObject;
using engine::Vector3;

namespace {

struct OptionsFixture : ::testing::Test {
  testing_support::TempFolder folder;  // a lobby stores its nickname on start
  Engine engine;
  GameObject* panel = nullptr;
  GameObject* button = nullptr;
  OptionsSettings* os = nullptr;

  void SetUp() override {
    engine::Prefs::OpenGlobal(folder.path(), kPrefsFileName);
    panel = engine.CreateObject("OptionsPanel");
    panel->transform().SetLocalPosition({0, 0, 0});
    button = engine.CreateObject("CloseButton", &panel->transform());
    button->transform().SetLocalPosition({10, 20, 0});
    os = engine.CreateObject("Controller")->AddComponent<OptionsSettings>();
    os->options = panel;
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 0.02) engine.Frame(0.02);
  }
};

}  // namespace

using OptionsPanel = OptionsFixture;

TEST_F(OptionsPanel, TheComponentDisablesItselfOnStartAndKeepsThePanelOut) {
  Run(1.0);
  EXPECT_FALSE(os->enabled());
  auto* animator = panel->GetComponent<engine::PanelAnimator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_FALSE(animator->isIn());
  EXPECT_NE(panel->transform().localPosition(), Vector3(0, 0, 0));
}

TEST_F(OptionsPanel, OpeningActivatesThePanelAndMovesItAndItsChildrenIn) {
  Run(1.0);
  panel->SetActive(false);
  os->OnButtonOptionsClick();
  EXPECT_TRUE(panel->activeSelf());
  Run(1.0);
  EXPECT_EQ(panel->transform().localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(button->transform().localPosition(), Vector3(10, 20, 0));
  EXPECT_TRUE(button->GetComponent<engine::PanelAnimator>()->isIn());
}

TEST_F(OptionsPanel, ClosingInTheLobbyReturnsToTheMainWindow) {
  auto* cm = engine.CreateObject("Lobby")->AddComponent<ConnectMenu>();
  cm->currentWindow = CurrentWindow::Options;
  ReturnToMainWindowOnClose(*os, *cm);
  os->OnButtonOptionsClick();
  Run(1.0);
  os->OnButtonOptionsClose();
  Run(1.0);
  EXPECT_EQ(cm->currentWindow, CurrentWindow::Main);
  EXPECT_FALSE(panel->GetComponent<engine::PanelAnimator>()->isIn());
  EXPECT_FALSE(button->GetComponent<engine::PanelAnimator>()->isIn());
}

TEST_F(OptionsPanel, ClosingInAMatchTogglesTheScoreboardAndRefreshesOnlyWhenItOpens) {
  auto* rc = engine.CreateObject("RoomController")->AddComponent<RoomController>();
  os->rc = rc;
  RoomControllerProbe::ShowOptions(*rc) = true;
  RoomControllerProbe::ShowBuyMenu(*rc) = true;
  rc->CloseMenu(RoomController::Menu::Scoreboard);
  os->OnButtonOptionsClose();
  EXPECT_TRUE(rc->showScoreBoard());
  EXPECT_FALSE(rc->showOptions());
  EXPECT_FALSE(rc->showBuyMenu());
  EXPECT_EQ(rc->roster().version, 1);

  // With the scoreboard already on, closing turns it off and refreshes nothing.
  os->OnButtonOptionsClose();
  EXPECT_FALSE(rc->showScoreBoard());
  EXPECT_EQ(rc->roster().version, 1);
}

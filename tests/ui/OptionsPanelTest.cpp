// The in-match options panel of the match controller's template: Escape opens it,
// its toggles switch the sound and the full-screen mode, and it closes again.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "match/RoomController.h"
#include "profile/PrefsFile.h"
#include "rules/GameSettings.h"
#include "scenery/MatchTemplates.h"
#include "tests/support/TestSupport.h"
#include "ui/OptionsSettings.h"

TEST(MatchOptionsPanel, EscapeOpensItAndItsTogglesSwitchSoundAndScreen) {
  testing_support::TempFolder folder{"vantorq-options"};
  engine::Prefs::OpenGlobal(folder.path(), kPrefsFileName);
  engine::Engine engine;
  RegisterMatchTemplates(engine);
  auto* rc =
      engine.Instantiate(kMatchControllerTemplate, {0, 0, 0}, engine::math::kIdentity)->GetComponent<RoomController>();
  for (int i = 0; i < 6; ++i) engine.Frame(1.0 / 60.0);
  rc->CloseMenu(RoomController::Menu::Scoreboard);
  engine.Frame(1.0 / 60.0);
  ASSERT_TRUE(rc->gameObject().GetComponent<OptionsSettings>());
  engine::GameObject* panel = rc->gameObject().GetComponent<OptionsSettings>()->options.Get();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeInHierarchy());

  engine::Input::Of(engine).PressKey(engine::KeyCode::Escape);
  engine.Frame(1.0 / 60.0);
  EXPECT_TRUE(rc->showOptions());
  EXPECT_TRUE(panel->activeInHierarchy());
  engine.Frame(1.0 / 60.0);
  EXPECT_TRUE(GameSettings::menuOpened) << "the game stops reading the player's input";

  auto click = [&](const char* name) {
    engine::Transform* found = panel->transform().Find(name);
    ASSERT_NE(found, nullptr) << name;
    engine::GameObject* button = &found->gameObject();
    ASSERT_TRUE(button->activeInHierarchy()) << name;
    button->GetComponent<engine::Button>()->onClick.Invoke();
    engine.Frame(1.0 / 60.0);
  };
  engine::AudioListener::SetVolume(1.0f);
  click("SoundOn");
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_TRUE(panel->transform().Find("SoundOff")->gameObject().activeSelf()) << "the button swaps";
  click("SoundOff");
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  click("EnterFullScreen");
  EXPECT_TRUE(engine::Screen::Of(engine).fullScreen());
  EXPECT_TRUE(panel->transform().Find("LeaveFullScreen")->gameObject().activeSelf());

  click("OptionsClose");
  EXPECT_FALSE(rc->showOptions());
  EXPECT_TRUE(rc->showScoreBoard()) << "closing returns to the scoreboard";
}

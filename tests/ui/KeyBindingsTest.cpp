// The desktop key bindings: the keys' names, a binding that never gives one key
// two actions, and the stored bindings with their fallbacks.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "profile/PrefsFile.h"
#include "tests/support/TestSupport.h"
#include "ui/KeyBindings.h"

using engine::KeyCode;

TEST(KeyNames, EveryKeyHasItsOwnNameThatReadsBack) {
  for (int k = 0; k < engine::kKeyCodeCount; ++k) {
    const auto key = static_cast<KeyCode>(k);
    const std::string name = engine::KeyName(key);
    ASSERT_NE(name, "?") << k;
    EXPECT_EQ(engine::KeyFromName(name), key) << name;
  }
  EXPECT_STREQ(engine::KeyName(KeyCode::LeftShift), "LEFT SHIFT");
  EXPECT_EQ(engine::KeyFromName("NO SUCH KEY"), std::nullopt);
}

TEST(KeyBindingsBind, TakingAnotherActionsKeySwapsAndEscapeIsNeverBound) {
  KeyBindings bindings;
  EXPECT_EQ(bindings.key(KeyAction::Forward), KeyCode::W);
  EXPECT_EQ(bindings.key(KeyAction::Scoreboard), KeyCode::Tab);
  EXPECT_TRUE(bindings.Bind(KeyAction::Forward, KeyCode::UpArrow));
  EXPECT_EQ(bindings.key(KeyAction::Forward), KeyCode::UpArrow);
  // Reload's R goes to jump; jump's space goes to reload.
  EXPECT_TRUE(bindings.Bind(KeyAction::Jump, KeyCode::R));
  EXPECT_EQ(bindings.key(KeyAction::Jump), KeyCode::R);
  EXPECT_EQ(bindings.key(KeyAction::Reload), KeyCode::Space);
  EXPECT_FALSE(bindings.Bind(KeyAction::Back, KeyCode::Escape));
  EXPECT_EQ(bindings.key(KeyAction::Back), KeyCode::S);
}

class KeyBindingsStore : public ::testing::Test {
 protected:
  void SetUp() override { engine::Prefs::OpenGlobal(folder.path(), kPrefsFileName); }
  testing_support::TempFolder folder{"vantorq-keys"};
};

TEST_F(KeyBindingsStore, SavedBindingsReadBackAfterARestart) {
  KeyBindings bindings;
  bindings.Bind(KeyAction::Forward, KeyCode::UpArrow);
  bindings.Bind(KeyAction::Slot3, KeyCode::Q);
  bindings.Save();
  engine::Prefs::Global().Reload();
  EXPECT_EQ(engine::Prefs::Global().GetString("KeyForward"), "UP");
  const KeyBindings loaded = KeyBindings::Load();
  for (const auto& spec : KeyBindings::kActions) EXPECT_EQ(loaded.key(spec.action), bindings.key(spec.action));
}

TEST_F(KeyBindingsStore, BadStoredKeysFallBackToTheDefaults) {
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> stored;
    KeyCode forward;
  } cases[] = {
      {"unknown key name", {{"KeyForward", "BANANA"}}, KeyCode::W},
      {"escape", {{"KeyForward", "ESCAPE"}}, KeyCode::W},
      {"one key for two actions", {{"KeyForward", "Q"}, {"KeyJump", "Q"}}, KeyCode::W},
      {"a good one", {{"KeyForward", "Q"}}, KeyCode::Q},
  };
  for (const auto& c : cases) {
    engine::Prefs::Global().DeleteAll();
    for (const auto& [key, value] : c.stored) engine::Prefs::Global().SetString(key, value);
    const KeyBindings loaded = KeyBindings::Load();
    EXPECT_EQ(loaded.key(KeyAction::Forward), c.forward) << c.name;
    EXPECT_EQ(loaded.key(KeyAction::Jump), KeyCode::Space) << c.name;
  }
}

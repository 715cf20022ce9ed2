// The settings window of the lobby's options, QUIT and Escape, pressed as a
// player presses them: each setting is stored at once and put into effect, the
// nickname is checked like a room name, and Escape backs out of every window.
#include "LobbyFixture.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/InputField.h"
#include "ui/KeyBindings.h"
#include "ui/OptionsSettingsRows.h"
#include "ui/OptionsSettingsStore.h"

class LobbySettingsFixture : public LobbyFixture {
 protected:
  void Escape() {
    engine::Input::Of(*game).PressKey(engine::KeyCode::Escape);
    Step();
    engine::Input::Of(*game).ReleaseKey(engine::KeyCode::Escape);
    Step();
  }
};

using LobbySettings = LobbySettingsFixture;

TEST_F(LobbySettings, EachSettingIsStoredAtOnceAndPutIntoEffect) {
  StartGame();
  Press("OptionsButton");
  RunFor(0.6);
  Press("Options/SettingsAndQuit/OpenSettings");
  ASSERT_TRUE(Shown("SettingsWindow"));
  engine::Prefs& prefs = engine::Prefs::Global();
  const struct {
    const char* arrow;
    int presses;
    const char* value;
    std::function<bool()> inEffect;
  } cases[] = {
      {"SettingsWindow/MouseLook/Next", 5, "1.5",
       [&] { return prefs.GetFloat("MouseSensitivity") == 1.5f && GameSettings::mouseLookScale == 1.5f; }},
      {"SettingsWindow/TouchLook/Back", 3, "0.7",
       [&] { return prefs.GetFloat("TouchSensitivity") == 0.7f && GameSettings::touchLookScale == 0.7f; }},
      {"SettingsWindow/InvertLook/Next", 1, "ON",
       [&] { return prefs.GetInt("InvertLook") == 1 && GameSettings::invertLook; }},
      {"SettingsWindow/FieldOfView/Next", 20, "90",
       [&] { return prefs.GetInt("FieldOfView") == 90 && GameSettings::defaultFOV == 90.0f; }},
      {"SettingsWindow/Graphics/Next", 3, "HIGH",
       [&] {
         return prefs.GetInt("GraphicsQuality") == 2 &&
                engine::RenderWorld::Of(*game).settings.quality == engine::RenderQuality::High;
       }},
      {"SettingsWindow/Graphics/Back", 1, "MEDIUM",
       [&] {
         return prefs.GetInt("GraphicsQuality") == 1 &&
                engine::RenderWorld::Of(*game).settings.quality == engine::RenderQuality::Medium;
       }},
      {"SettingsWindow/MasterVolume/Back", 4, "60 %", [&] { return prefs.GetFloat("VolumeMaster") == 0.6f; }},
      {"SettingsWindow/MusicVolume/Back", 20, "0 %", [&] { return prefs.GetFloat("VolumeMusic") == 0.0f; }},
      {"SettingsWindow/EffectsVolume/Next", 2, "100 %", [&] { return prefs.GetFloat("VolumeEffects") == 1.0f; }},
      {"SettingsWindow/CrosshairColour/Next", 2, "YELLOW",
       [&] { return GameSettings::crosshairColor == PlayerSettings::kCrosshairColours[2].color; }},
      {"SettingsWindow/CrosshairSize/Back", 9, "4", [&] { return GameSettings::crosshairLength == 4.0f; }},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < c.presses; ++i) Press(c.arrow);
    const std::string row = std::string(c.arrow).substr(0, std::string(c.arrow).rfind('/'));
    EXPECT_EQ(TextOf(row + "/Value"), c.value) << c.arrow;
    EXPECT_TRUE(c.inEffect()) << c.arrow;
  }
  // A new start reads them back (the preferences file itself, reloaded).
  prefs.Reload();
  const PlayerSettings stored = OptionsSettingsStore::Load();
  EXPECT_EQ(stored.mouseSensitivity, 1.5f);
  EXPECT_TRUE(stored.invertLook);
  EXPECT_EQ(stored.fieldOfView, 90);
  EXPECT_EQ(stored.crosshairSize, 4);
  EXPECT_EQ(stored.graphicsQuality, 1);
}

TEST_F(LobbySettings, ANicknameIsCheckedLikeARoomNameAndBecomesThePlayersName) {
  ConnectMenu& menu = StartGame();
  Press("OptionsButton");
  RunFor(0.6);
  Press("Options/SettingsAndQuit/OpenSettings");
  auto& field = *Widget("SettingsWindow/NicknameInput").GetComponent<engine::InputField>();
  for (const auto& [name, message] :
       {std::pair{"Al", "Nickname is too short"}, std::pair{"Sh1iit Show", "Bad words detected"}}) {
    field.SetText(name);
    Press("SettingsWindow/NicknameSet");
    EXPECT_EQ(TextOf("SettingsWindow/NicknameMessage"), message) << name;
    EXPECT_EQ(field.text(), name) << "a refused nickname stays to be mended";
    EXPECT_NE(engine::Prefs::Global().GetString("PlayerName"), name);
  }
  field.SetText("Mayor Mia");
  Press("SettingsWindow/NicknameSet");
  EXPECT_EQ(engine::Prefs::Global().GetString("PlayerName"), "Mayor Mia");
  Press("SettingsWindow/SettingsBack");
  Press("Options/OptionsClose");
  EXPECT_EQ(menu.state().playerName, "Mayor Mia") << "the lobby plays under the new nickname";
}

TEST_F(LobbySettings, EscapeBacksOutOfEveryWindowAndQuitAsksFirst) {
  ConnectMenu& menu = StartGame();
  const auto optionsUp = [&] { return menu.currentWindow == CurrentWindow::Options; };
  const struct {
    std::function<void()> open;
    const char* window;
    std::function<bool()> up;
  } windows[] = {
      {[&] {
         Press("OptionsButton");
         RunFor(0.6);
         Press("Options/SettingsAndQuit/OpenSettings");
       },
       "SettingsWindow", [&] { return Shown("SettingsWindow"); }},
      {[&] { Press("Options/SettingsAndQuit/QuitButton"); }, "QuitConfirm",
       [&] { return Shown("Options/QuitConfirm"); }},
      {[&] { Press("Options/DeleteAllData"); }, "DeleteConfirm", [&] { return Shown("Options/DeleteConfirm"); }},
      {[&] {}, "Options", optionsUp},
      {[&] { Press("LeaderShopButton"); }, "LeaderShop", [&] { return Shown("LeaderShop"); }},
  };
  for (const auto& w : windows) {
    w.open();
    RunFor(0.1);
    ASSERT_TRUE(w.up()) << w.window;
    Escape();
    RunFor(0.6);
    EXPECT_FALSE(w.up()) << w.window << " backs out on Escape";
  }
  EXPECT_EQ(menu.currentWindow, CurrentWindow::Main);
  OpenRoomBrowser(menu, 4);
  ASSERT_TRUE(Shown("RoomSelection"));
  Press("CreateRoomButton");
  ASSERT_TRUE(Shown("CreateNewRoom"));
  Escape();
  EXPECT_FALSE(Shown("CreateNewRoom"));
  EXPECT_TRUE(Shown("RoomSelection"));
  const bool asked = Shown("CharSelection");  // the first visit asks for a politician
  Escape();
  if (asked) {
    EXPECT_FALSE(Shown("CharSelection"));
    EXPECT_TRUE(Shown("RoomSelection"));
    Escape();
  }
  EXPECT_FALSE(Shown("RoomSelection"));
  EXPECT_TRUE(Shown("PlayFirstScreen"));

  Press("OptionsButton");
  RunFor(0.6);
  Press("Options/SettingsAndQuit/QuitButton");
  EXPECT_FALSE(game->stopRequested()) << "QUIT asks first";
  Press("Options/QuitConfirm/QuitYes");
  EXPECT_TRUE(game->stopRequested());
}

TEST_F(LobbySettings, AKeyRowTakesTheNextKeyAndEscapeCancelsTheWaitNotTheWindow) {
  StartGame();
  Press("OptionsButton");
  RunFor(0.6);
  Press("Options/SettingsAndQuit/OpenSettings");
  Press("SettingsWindow/KeysButton");
  ASSERT_TRUE(Shown("SettingsWindow/KeysWindow"));
  EXPECT_EQ(TextOf("SettingsWindow/KeysWindow/KeyForward"), "W");
  engine::Input& input = engine::Input::Of(*game);
  const auto tap = [&](engine::KeyCode key) {
    input.PressKey(key);
    Step();
    input.ReleaseKey(key);
    Step();
  };

  Press("SettingsWindow/KeysWindow/KeyForward");
  EXPECT_EQ(TextOf("SettingsWindow/KeysWindow/KeyForward"), "PRESS A KEY");
  tap(engine::KeyCode::UpArrow);
  EXPECT_EQ(TextOf("SettingsWindow/KeysWindow/KeyForward"), "UP");
  EXPECT_EQ(KeyBindings::Current().key(KeyAction::Forward), engine::KeyCode::UpArrow);
  EXPECT_EQ(engine::Prefs::Global().GetString("KeyForward"), "UP");

  // Escape during a wait keeps the old key, and every window stays.
  Press("SettingsWindow/KeysWindow/KeyJump");
  Escape();
  EXPECT_EQ(TextOf("SettingsWindow/KeysWindow/KeyJump"), "SPACE");
  EXPECT_TRUE(Shown("SettingsWindow/KeysWindow"));

  // Another action's key changes hands: reload takes UP, forward gets R.
  Press("SettingsWindow/KeysWindow/KeyReload");
  tap(engine::KeyCode::UpArrow);
  EXPECT_EQ(TextOf("SettingsWindow/KeysWindow/KeyReload"), "UP");
  EXPECT_EQ(TextOf("SettingsWindow/KeysWindow/KeyForward"), "R");

  // With nothing waited for, Escape backs out of the key rows to the settings.
  Escape();
  EXPECT_FALSE(Shown("SettingsWindow/KeysWindow"));
  EXPECT_TRUE(Shown("SettingsWindow/KeysButton"));
  KeyBindings::Current() = KeyBindings();  // the defaults, for the tests after this one
}

// Every lobby window on the screens of landscape phones and tablets, from 4:3 to
// 21:9, and in a portrait desktop window: in a real window (under Xvfb in the
// tests; headless without a display, where the layout is the same), every
// button, toggle and field of the open window lies inside the drawing surface
// and no two of them overlap. Widgets in a scrolled list count by the part its
// viewport shows; those of a window under the open one (another window covers
// their centre) are not part of it.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/Renderer.h"
#include "tests/lobby/LobbyFixture.h"
#include "tests/support/ShownWidgets.h"

namespace {

struct Device {
  const char* name;
  int width;
  int height;
};

std::ostream& operator<<(std::ostream& out, const Device& device) {
  return out << device.name << " " << device.width << "x" << device.height;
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
    testing_support::ExpectFitsOnScreen(*game, window);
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

// Desktop keys and mouse: each gives the same GameSettings value as the matching
// touch; the cursor is taken by a click into the game and freed by menus, and a
// click on a touch button presses that button.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Canvas.h"
#include "tests/support/RoomControllerProbe.h"
#include "tests/ui/RoomUIFixture.h"
#include "ui/DesktopControls.h"
#include "ui/KeyBindingRows.h"
#include "ui/KeyBindings.h"
#include "ui/MenuWidgets.h"

using engine::CursorLockMode;
using engine::KeyCode;
using engine::Screen;
using engine::Vector2;

namespace {

struct VirtualInput {
  Vector2 move{0.0f};
  Vector2 look{0.0f};
  bool firing = false, reloading = false, aiming = false, jumping = false, refilling = false;
  int slot = 1;

  static VirtualInput Read() {
    return {GameSettings::moveDirection,   GameSettings::lookDirection,    GameSettings::mobileFiring,
            GameSettings::mobileReloading, GameSettings::mobileAiming,     GameSettings::mobileJumping,
            GameSettings::refillingAmmo,   GameSettings::switchWeaponIndex};
  }
  static void Reset() {
    GameSettings::moveDirection = GameSettings::lookDirection = Vector2(0.0f);
    GameSettings::mobileFiring = GameSettings::mobileReloading = GameSettings::mobileAiming = false;
    GameSettings::mobileJumping = GameSettings::refillingAmmo = false;
    GameSettings::switchWeaponIndex = 1;
  }
  bool operator==(const VirtualInput&) const = default;
};

std::ostream& operator<<(std::ostream& out, const VirtualInput& v) {
  return out << "move (" << v.move.x << ", " << v.move.y << ") look (" << v.look.x << ", " << v.look.y << ") fire "
             << v.firing << " reload " << v.reloading << " aim " << v.aiming << " jump " << v.jumping << " refill "
             << v.refilling << " slot " << v.slot;
}

}  // namespace

class DesktopControlsTest : public RoomUIFixture {
 protected:
  void LockCursor() { Screen::Of(engine).SetLockState(CursorLockMode::Locked); }
  void Hold(KeyCode key) {
    input().PressKey(key);
    Frames(1);
  }
  void Release(KeyCode key) {
    input().ReleaseKey(key);
    Frames(1);
  }
  // A finger that goes down at `from` and, a frame later, moves to `to`; read
  // while it is still down.
  void Finger(Vector2 from, Vector2 to) {
    input().BeginTouch(7, from);
    Frames(1);
    if (to != from) {
      input().MoveTouch(7, to);
      Frames(1);
    }
  }
  void Lift(Vector2 at) {
    input().EndTouch(7, at);
    Frames(1);
  }
};

using KeysAndMouse = DesktopControlsTest;

TEST_F(KeysAndMouse, EachKeyGivesTheValueOfTheMatchingTouch) {
  Build();
  const Vector2 stick{140, 140};
  struct Case {
    const char* name;
    std::function<void()> desktop;  // done, then read while held
    std::function<void()> undoDesktop;
    Vector2 touchFrom, touchTo;  // the matching finger, read while down
    int touchTaps;               // taps instead of a held finger (weapon switch)
  };
  const Case cases[] = {
      {"W", [&] { Hold(KeyCode::W); }, [&] { Release(KeyCode::W); }, stick, stick + Vector2(0, 75), 0},
      {"A", [&] { Hold(KeyCode::A); }, [&] { Release(KeyCode::A); }, stick, stick + Vector2(-75, 0), 0},
      {"S", [&] { Hold(KeyCode::S); }, [&] { Release(KeyCode::S); }, stick, stick + Vector2(0, -75), 0},
      {"D", [&] { Hold(KeyCode::D); }, [&] { Release(KeyCode::D); }, stick, stick + Vector2(75, 0), 0},
      {"R", [&] { Hold(KeyCode::R); }, [&] { Release(KeyCode::R); }, {W() - 267, 142}, {W() - 267, 142}, 0},
      {"Space", [&] { Hold(KeyCode::Space); }, [&] { Release(KeyCode::Space); }, {W() - 142, 267}, {W() - 142, 267}, 0},
      {"E", [&] { Hold(KeyCode::E); }, [&] { Release(KeyCode::E); }, {W() / 2, 400}, {W() / 2, 400}, 0},
      {"2", [&] { Hold(KeyCode::Alpha2); }, [&] { Release(KeyCode::Alpha2); }, {W() - 53, 235}, {}, 1},
      {"3", [&] { Hold(KeyCode::Alpha3); }, [&] { Release(KeyCode::Alpha3); }, {W() - 53, 235}, {}, 2},
      {"wheel up",
       [&] {
         input().ScrollMouse({0, 1});
         Frames(1);
       },
       [] {},
       {W() - 53, 235},
       {},
       1},
      {"left button",
       [&] {
         LockCursor();
         input().PressMouseButton(0, {640, 360});
         Frames(1);
       },
       [&] {
         input().ReleaseMouseButton(0, {640, 360});
         Frames(1);
       },
       {W() - 160, 160},
       {W() - 160, 160},
       0},
      {"right button",
       [&] {
         LockCursor();
         input().PressMouseButton(1, {640, 360});
         Frames(1);
       },
       [&] {
         input().ReleaseMouseButton(1, {640, 360});
         Frames(1);
       },
       {W() - 310, 40},
       {W() - 310, 40},
       0},
      {"mouse travel",
       [&] {
         LockCursor();
         input().AddMouseMotion({-11, 5.5f});
         Frames(1);
       },
       [] {},
       {900, 300},
       {889, 305.5f},
       0},
  };
  for (const Case& c : cases) {
    VirtualInput::Reset();
    c.desktop();
    const VirtualInput fromDesktop = VirtualInput::Read();
    c.undoDesktop();
    Screen::Of(engine).SetLockState(CursorLockMode::None);
    Frames(1);

    VirtualInput::Reset();
    VirtualInput fromTouch;
    if (c.touchTaps > 0) {
      for (int i = 0; i < c.touchTaps; ++i) {
        Finger(c.touchFrom, c.touchFrom);
        fromTouch = VirtualInput::Read();
        Lift(c.touchFrom);
      }
    } else {
      Finger(c.touchFrom, c.touchTo);
      fromTouch = VirtualInput::Read();
      Lift(c.touchTo);
    }
    // A finger in the right half also starts a look drag: compare the rest.
    if (std::string(c.name) != "mouse travel") fromTouch.look = fromDesktop.look;
    EXPECT_EQ(fromDesktop, fromTouch) << c.name;
    EXPECT_NE(fromDesktop, VirtualInput{}) << c.name << " does something";
  }
}

TEST_F(KeysAndMouse, ReleasingTheFireButtonReleasesTheTriggerAndTheWheelWraps) {
  Build();
  LockCursor();
  input().PressMouseButton(0, {640, 360});
  Frames(1);
  EXPECT_TRUE(GameSettings::mobileFiring);
  input().ReleaseMouseButton(0, {640, 360});
  Frames(1);
  EXPECT_FALSE(GameSettings::mobileFiring);
  EXPECT_EQ(DesktopControls::WheelSlot(3, 1.0f), 1);
  EXPECT_EQ(DesktopControls::WheelSlot(1, -1.0f), 3);
  EXPECT_EQ(DesktopControls::WheelSlot(2, 0.0f), 2);
  EXPECT_EQ(DesktopControls::KeysMove(true, true, false, false), Vector2(-1, 1));
  EXPECT_EQ(DesktopControls::KeysMove(true, false, true, false), Vector2(0, 0));
}

TEST_F(KeysAndMouse, TheControlsFollowThePlayersBindings) {
  Build();
  KeyBindings& bindings = KeyBindings::Current();
  bindings.Bind(KeyAction::Forward, KeyCode::UpArrow);
  bindings.Bind(KeyAction::Jump, KeyCode::LeftControl);
  bindings.Bind(KeyAction::Slot2, KeyCode::Q);
  VirtualInput::Reset();
  Hold(KeyCode::W);  // no longer bound
  EXPECT_EQ(GameSettings::moveDirection, Vector2(0, 0));
  Release(KeyCode::W);
  Hold(KeyCode::UpArrow);
  EXPECT_EQ(GameSettings::moveDirection, Vector2(0, 1));
  Release(KeyCode::UpArrow);
  Hold(KeyCode::LeftControl);
  EXPECT_TRUE(GameSettings::mobileJumping);
  Release(KeyCode::LeftControl);
  Hold(KeyCode::Q);
  EXPECT_EQ(GameSettings::switchWeaponIndex, 2);
  Release(KeyCode::Q);
  // The defaults and slot 1 again, for the tests after this one.
  KeyBindings::Current() = KeyBindings();
  VirtualInput::Reset();
}

TEST_F(KeysAndMouse, AClickTakesTheCursorAndMenusFreeIt) {
  Build();
  Screen& screen = Screen::Of(engine);
  input().PressMouseButton(0, {640, 360});
  Frames(1);
  EXPECT_EQ(screen.lockState(), CursorLockMode::Locked);
  EXPECT_FALSE(screen.cursorVisible());
  EXPECT_FALSE(GameSettings::mobileFiring) << "the click that takes the cursor does not shoot";
  input().ReleaseMouseButton(0, {640, 360});
  Frames(1);

  Hold(KeyCode::Tab);
  EXPECT_TRUE(rc->showScoreBoard());
  EXPECT_EQ(screen.lockState(), CursorLockMode::None);
  input().PressKey(KeyCode::W);
  Frames(2);
  EXPECT_EQ(GameSettings::moveDirection, Vector2(0.0f)) << "keys are frozen while a menu is open";
  Release(KeyCode::Tab);
  EXPECT_FALSE(rc->showScoreBoard());
  EXPECT_EQ(screen.lockState(), CursorLockMode::Locked) << "back in the game after the held scoreboard";
  Frames(1);
  EXPECT_EQ(GameSettings::moveDirection, Vector2(0.0f, 1.0f));
  Release(KeyCode::W);

  RoomControllerProbe::ShowScoreBoard(*rc) = true;  // opened by the match: Tab closes it
  Frames(1);
  Hold(KeyCode::Tab);
  EXPECT_FALSE(rc->showScoreBoard());
  Release(KeyCode::Tab);
  EXPECT_FALSE(rc->showScoreBoard());

  Hold(KeyCode::Escape);
  EXPECT_TRUE(rc->showOptions());
  EXPECT_EQ(screen.lockState(), CursorLockMode::None);
  EXPECT_TRUE(screen.cursorVisible());
}

TEST_F(KeysAndMouse, EscapeDuringAKeyCaptureCancelsItAndLeavesTheOptionsOpen) {
  Build();
  Hold(KeyCode::Escape);
  Release(KeyCode::Escape);
  ASSERT_TRUE(rc->showOptions());
  // The key rows as the settings window holds them, here on the match's canvas.
  MenuWidgets widgets(engine);
  KeyBindingRows* keys = &KeyBindingRows::Build(widgets, ui->mainCanvas->transform());
  keys->Open();
  keys->StartCapture(KeyAction::Jump);
  Frames(1);
  Hold(KeyCode::Escape);
  Release(KeyCode::Escape);
  EXPECT_FALSE(keys->capturing());
  EXPECT_EQ(keys->KeyText(KeyAction::Jump), "SPACE");
  EXPECT_TRUE(rc->showOptions()) << "the capture's Escape does not close the options";
  Hold(KeyCode::Escape);  // with nothing waited for, Escape closes the options again
  Release(KeyCode::Escape);
  EXPECT_FALSE(rc->showOptions());
}

TEST_F(KeysAndMouse, AClickOnATouchButtonPressesItWithoutTakingTheCursorOrShooting) {
  Build();
  Screen& screen = Screen::Of(engine);
  const Vector2 reload{W() - 267, 142};  // the reload button's zone, measured from the right edge
  input().PressMouseButton(0, reload);
  Frames(1);
  EXPECT_TRUE(GameSettings::mobileReloading);
  EXPECT_FALSE(GameSettings::mobileFiring);
  EXPECT_EQ(screen.lockState(), CursorLockMode::None) << "the cursor stays free for the next button";
  input().ReleaseMouseButton(0, reload);
  Frames(1);

  const Vector2 fire{W() - 160, 160};
  input().PressMouseButton(0, fire);
  Frames(1);
  EXPECT_TRUE(GameSettings::mobileFiring) << "the fire button fires, as a finger on it does";
  input().ReleaseMouseButton(0, fire);
  Frames(1);
  EXPECT_FALSE(GameSettings::mobileFiring) << "and stops when the button is let go";
  EXPECT_EQ(screen.lockState(), CursorLockMode::None);
}

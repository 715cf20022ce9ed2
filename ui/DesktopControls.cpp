// Desktop keys and mouse on the virtual input.
#include "ui/DesktopControls.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/UiSystem.h"
#include "match/RoomController.h"
#include "rules/GameSettings.h"
#include "rules/PlayerSettings.h"
#include "ui/BetweenRoundsAd.h"
#include "ui/KeyBindings.h"
#include "ui/OptionsSettings.h"

using engine::CursorLockMode;
using engine::Input;
using engine::KeyCode;
using engine::Screen;

namespace {

bool AdvertisementOpen(const RoomController* rc) {
  const BetweenRoundsAd* ad = rc != nullptr ? rc->gameObject().GetComponent<BetweenRoundsAd>() : nullptr;
  return ad != nullptr && ad->panel() != nullptr;
}

bool AnyMenuOpen(const RoomController* rc) {
  if (GameSettings::menuOpened && rc == nullptr) return true;
  return rc != nullptr && (rc->showScoreBoard() || rc->showBuyMenu() || rc->showOptions() || AdvertisementOpen(rc));
}

void SetCursorLocked(Screen& screen, bool locked) {
  const CursorLockMode mode = locked ? CursorLockMode::Locked : CursorLockMode::None;
  if (screen.lockState() == mode) return;
  screen.SetLockState(mode);
  screen.SetCursorVisible(!locked);
  engine::Log::Info(locked ? "Cursor locked to the game" : "Cursor freed");
}

}  // namespace

engine::Vector2 DesktopControls::KeysMove(bool forward, bool left, bool back, bool right) {
  return {(right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f), (forward ? 1.0f : 0.0f) - (back ? 1.0f : 0.0f)};
}

int DesktopControls::WheelSlot(int slot, float wheelY) {
  if (wheelY > 0.0f) return slot >= 3 ? 1 : slot + 1;
  if (wheelY < 0.0f) return slot <= 1 ? 3 : slot - 1;
  return slot;
}

void DesktopControls::Step(engine::Engine& engine, RoomController* rc, bool noSwitchWeapon, bool autoFire) {
  Screen& screen = Screen::Of(engine);
  // A click a touch control took counts for this frame only.
  const bool clickTaken = std::exchange(clickTaken_, false);
  // A key capture of the settings has the keyboard: its Escape cancels it, not the options.
  if (rc != nullptr && !KeyBindings::KeyboardTaken(engine.time().frameCount())) StepMenus(engine, *rc);
  if (AnyMenuOpen(rc)) {
    // A menu the match opens (the round's end) frees the cursor for its buttons;
    // the game takes it back when the menus close, so the next round turns at once.
    if (screen.lockState() == CursorLockMode::Locked) relockWhenMenusClose_ = true;
    SetCursorLocked(screen, false);
    return;
  }
  if (relockWhenMenusClose_) {
    relockWhenMenusClose_ = false;
    SetCursorLocked(screen, true);
  }
  StepKeys(engine, rc, noSwitchWeapon);
  StepMouse(engine, autoFire, clickTaken);
}

void DesktopControls::StepMenus(engine::Engine& engine, RoomController& rc) {
  const Input& input = Input::Of(engine);
  Screen& screen = Screen::Of(engine);
  const KeyCode scoreboard = KeyBindings::Current().key(KeyAction::Scoreboard);
  if (input.GetKeyDown(scoreboard)) {
    if (rc.showScoreBoard()) {
      rc.OnShowScroeBoardClick();  // one opened by the match (or a button) closes
    } else {
      relockAfterHold_ = screen.lockState() == CursorLockMode::Locked;
      rc.OnShowScroeBoardClick();
      scoreboardHeld_ = rc.showScoreBoard();
    }
  }
  if (input.GetKeyUp(scoreboard) && scoreboardHeld_) {
    scoreboardHeld_ = false;
    if (rc.showScoreBoard()) rc.OnShowScroeBoardClick();
    if (relockAfterHold_ && !AnyMenuOpen(&rc)) SetCursorLocked(screen, true);
  }
  if (input.GetKeyDown(KeyCode::Escape)) {
    SetCursorLocked(screen, false);
    OptionsSettings* options = rc.gameObject().GetComponent<OptionsSettings>();
    if (rc.showOptions()) {
      if (options != nullptr) {
        options->OnButtonOptionsClose();
      } else {
        rc.CloseMenu(RoomController::Menu::Options);
      }
    } else {
      rc.OpenMenu(RoomController::Menu::Options);
      if (options != nullptr) options->OnButtonOptionsClick();
    }
  }
}

void DesktopControls::StepKeys(engine::Engine& engine, RoomController* rc, bool noSwitchWeapon) {
  const Input& input = Input::Of(engine);
  const KeyBindings& bound = KeyBindings::Current();
  const auto held = [&](KeyAction action) { return input.GetKey(bound.key(action)); };
  const auto down = [&](KeyAction action) { return input.GetKeyDown(bound.key(action)); };
  const engine::Vector2 keys =
      KeysMove(held(KeyAction::Forward), held(KeyAction::Left), held(KeyAction::Back), held(KeyAction::Right));
  if (keys != engine::Vector2(0.0f)) {
    const engine::Vector2 sum = GameSettings::moveDirection + keys;
    GameSettings::moveDirection = {std::clamp(sum.x, -1.0f, 1.0f), std::clamp(sum.y, -1.0f, 1.0f)};
  }
  if (down(KeyAction::Reload)) GameSettings::mobileReloading = true;
  if (down(KeyAction::Jump)) GameSettings::mobileJumping = true;
  if (down(KeyAction::Refill)) GameSettings::refillingAmmo = true;
  if (input.GetKeyUp(bound.key(KeyAction::Refill))) GameSettings::refillingAmmo = false;
  if (down(KeyAction::BuyMenu) && rc != nullptr) rc->OpenBuyMenu();
  if (noSwitchWeapon) return;
  const KeyAction slots[] = {KeyAction::Slot1, KeyAction::Slot2, KeyAction::Slot3};
  for (int slot = 1; slot <= 3; ++slot) {
    if (down(slots[slot - 1])) GameSettings::switchWeaponIndex = slot;
  }
  const float wheel = input.mouseScrollDelta().y;
  if (wheel != 0.0f) GameSettings::switchWeaponIndex = WheelSlot(GameSettings::switchWeaponIndex, wheel);
}

void DesktopControls::StepMouse(engine::Engine& engine, bool autoFire, bool clickTaken) {
  const Input& input = Input::Of(engine);
  Screen& screen = Screen::Of(engine);
  if (screen.lockState() != CursorLockMode::Locked) {
    // A click into the game (not on a widget or a touch control) takes the cursor; it does not fire.
    if (input.GetMouseButtonDown(0) && !clickTaken &&
        !engine::UiSystem::Of(engine).IsPointerOverWidget(input.mousePosition())) {
      SetCursorLocked(screen, true);
    }
    return;
  }
  GameSettings::lookDirection += PlayerSettings::ScaledLook(input.mouseDelta() / kMousePixelsPerLookUnit,
                                                            GameSettings::mouseLookScale, GameSettings::invertLook);
  if (input.GetMouseButtonDown(0)) GameSettings::mobileFiring = true;
  if (input.GetMouseButtonUp(0) && !autoFire) GameSettings::mobileFiring = false;
  if (input.GetMouseButtonDown(1)) GameSettings::mobileAiming = true;
}

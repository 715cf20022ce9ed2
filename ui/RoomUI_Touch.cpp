// RoomUI, touch half: the controls, the fingers, the joystick, the look drag and auto-fire.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/RoomController.h"
#include "player/PlayerNetwork.h"
#include "rules/GameSettings.h"
#include "rules/PlayerSettings.h"
#include "rules/TouchRules.h"
#include "ui/RoomUI.h"
#include "ui/TouchLayout.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponSet.h"

using engine::Vector2;

namespace {
const Vector2 kBottomLeft{0.0f, 0.0f};
const Vector2 kBottomRight{1.0f, 0.0f};
const Vector2 kCentre{0.5f, 0.5f};
constexpr const char* kAutoFireCall = "CheckAutoFire";

bool IsUnder(const engine::GameObject& object, const engine::GameObject* root) {
  for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (&t->gameObject() == root) return true;
  }
  return false;
}
}  // namespace

float RoomUI::ScreenWidth() const { return static_cast<float>(engine::Screen::Of(engine()).width()); }
float RoomUI::ScreenHeight() const { return static_cast<float>(engine::Screen::Of(engine()).height()); }
bool RoomUI::MenuOpened() const { return GameSettings::menuOpened; }
bool RoomUI::HasSoldier() const { return rc && rc->ourPlayer; }

engine::Image* RoomUI::AddControl(const char* name, Vector2 size, const std::shared_ptr<engine::Sprite>& sprite,
                                  Vector2 anchor, Vector2 pivot, Vector2 position, bool isPlate) {
  engine::GameObject* object =
      engine().CreateObject(name, buttonsHolder ? &buttonsHolder->transform() : &gameObject().transform());
  object->layer = kInterfaceLayer;
  engine::RectTransform& rect = engine::RectTransform::Of(*object);
  rect.SetAnchor(anchor);
  rect.SetPivot(pivot);
  rect.SetSize(size);
  // Positions are screen pixels of the pivot; the canvas has one unit per pixel.
  object->transform().SetPosition({position.x, position.y, 0.0f});
  auto* image = object->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->color = isPlate ? plateColor : iconColor;
  image->raycastTarget = false;  // fingers are read here, not by the widgets
  return image;
}

void RoomUI::AddMobileButtons() {
  // Positions below are screen pixels: the canvas must cover the screen first.
  if (mainCanvas) mainCanvas->UpdateRoot();
  const float pixelWidth = mainCanvas ? static_cast<float>(mainCanvas->pixelWidth()) : ScreenWidth();
  const engine::Screen& screen = engine::Screen::Of(engine());
  // Sized for the thumb on a touch screen; a desktop monitor's density says nothing
  // about a thumb, and there the controls keep their design size.
  const bool touch = screen.touchScreen() || engine::Input::Of(engine()).touchSupported();
  const float dpi = touch ? screen.dpi() : engine::Screen::kFallbackDpi;
  const TouchLayout layout =
      TouchLayout::For(pixelWidth, ScreenWidth(), TouchLayout::UnitFor(dpi, ScreenHeight()), screen.safeInsets());
  touchUnit = layout.unit;
  const Vector2 small{layout.smallSize()};
  const Vector2 smallIcon{layout.smallIconSize()};
  const Vector2 iconInset = Vector2(-9.0f, 9.0f) * layout.unit;

  moveTouch.backgroundCircle = AddControl("Moviment Circle", Vector2(layout.circleSize()), navigationCircle,
                                          kBottomLeft, kBottomLeft, layout.circle, true);
  moveTouch.mainButton = AddControl("Moviment Button", Vector2(layout.knobSize()), navigationButton, kBottomLeft,
                                    kBottomLeft, layout.knob, false);
  moveTouch.mainButton->color = knobColor;
  moveTouch.defaultArea = layout.joystickArea;

  fireButton.background = AddControl("Fire button background", Vector2(layout.fireSize()), navigationButton,
                                     kBottomRight, kBottomRight, layout.fire, true);
  fireButton.icon = AddControl("Fire button icon", Vector2(layout.fireIconSize()), gunFireIcon, kBottomRight,
                               kBottomRight, layout.fire + Vector2(-18.0f, 18.0f) * layout.unit, false);
  fireButton.mainArea = layout.fireZone;
  reloadButton.background =
      AddControl("Reload button background", small, navigationButton, kBottomRight, kBottomRight, layout.reload, true);
  reloadButton.icon = AddControl("Reload button icon", smallIcon, gunReloadIcon, kBottomRight, kBottomRight,
                                 layout.reload + iconInset, false);
  reloadButton.mainArea = layout.reloadZone;
  aimButton.background =
      AddControl("Aim button background", small, navigationButton, kBottomRight, kCentre, layout.aim, true);
  aimButton.icon = AddControl("Aim button icon", smallIcon, gunAimIcon, kBottomRight, kCentre, layout.aim, false);
  aimButton.mainArea = layout.aimZone;
  autoFireButton.background = AddControl("Autofire button background", small, navigationButton, kBottomRight,
                                         kBottomRight, layout.autoFire, true);
  autoFireButton.icon = AddControl("AutoFire button icon", smallIcon, autofireOff, kBottomRight, kBottomRight,
                                   layout.autoFire + iconInset, false);
  autoFireButton.mainArea = layout.autoFireZone;
  jumpButton.background =
      AddControl("Jump button background", small, navigationButton, kBottomRight, kBottomRight, layout.jump, true);
  jumpButton.icon =
      AddControl("Jump button icon", smallIcon, jumpIcon, kBottomRight, kBottomRight, layout.jump + iconInset, false);
  jumpButton.mainArea = layout.jumpZone;

  const bool restricted = rc && (rc->isArms || rc->isRpgOnly || rc->isSniperOnly || rc->isPistolOnly);
  if (restricted) {
    noSwitchWeapon = true;
  } else {
    switchWeaponButton.background = AddControl("Switch Weapon Background", small, navigationButton, kBottomRight,
                                               kBottomRight, layout.switchWeapon, true);
    switchWeaponButton.icon = AddControl("Switch Weapon icon", smallIcon, switchWeaponIcon, kBottomRight, kBottomRight,
                                         layout.switchWeapon + iconInset, false);
    switchWeaponButton.mainArea = layout.switchWeaponZone;
  }
  buttonsAdded = true;
}

void RoomUI::HandleFingers() {
  const engine::Input& input = engine::Input::Of(engine());
  // On a machine without a touch screen the mouse is a mouse (DesktopControls),
  // not a finger on these controls.
  const bool mouseIsFinger = input.touchSupported();
  const float height = ScreenHeight();
  for (const engine::Touch& touch : input.touches()) {
    if (!mouseIsFinger && touch.fingerId == engine::Input::kMouseFingerId) {
      HandleMouseOnControls(touch);
      continue;
    }
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        MobileButtonsCheck({touch.position.x, height - touch.position.y}, touch.fingerId);
        break;
      case engine::TouchPhase::Moved:
        if (moveTouch.isActive && moveTouch.touchID == touch.fingerId) moveTouch.currentTouchPos = touch.position;
        if (fpsLookTouch.isActive && fpsLookTouch.touchID == touch.fingerId) {
          fpsLookTouch.currentTouchPos = touch.position;
        }
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled: MobileButtonStop(touch.fingerId); break;
      case engine::TouchPhase::Stationary: break;
    }
  }
}

// A desktop click on an action button presses that button, as a finger would:
// it neither takes the cursor nor shoots (unless the button is the fire button).
void RoomUI::HandleMouseOnControls(const engine::Touch& touch) {
  if (!buttonsAdded || MenuOpened()) return;
  if (touch.phase == engine::TouchPhase::Began &&
      engine::Screen::Of(engine()).lockState() != engine::CursorLockMode::Locked && OnActionButton(touch.position)) {
    PressButtons(touch.position, touch.fingerId);
    desktopControls.TakeClick();
  } else if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
    MobileButtonStop(touch.fingerId);
  }
}

bool RoomUI::OnActionButton(Vector2 bottomUp) const {
  const float width = ScreenWidth();
  for (const ActionButton* button : {&autoFireButton, &fireButton, &reloadButton, &aimButton, &jumpButton}) {
    if (TouchRules::InButtonZone(button->mainArea, width, bottomUp)) return true;
  }
  return !noSwitchWeapon && TouchRules::InButtonZone(switchWeaponButton.mainArea, width, bottomUp);
}

void RoomUI::MobileButtonsCheck(Vector2 touchPos, int touchID) {
  const float width = ScreenWidth();
  const Vector2 bottomUp{touchPos.x, ScreenHeight() - touchPos.y};
  if (!moveTouch.isActive && TouchRules::InJoystickArea(moveTouch.defaultArea, bottomUp)) {
    moveTouch.isActive = true;
    moveTouch.touchOffset = bottomUp - moveTouch.defaultArea.min();
    moveTouch.currentTouchPos = bottomUp;
    moveTouch.touchID = touchID;
  }
  if (bottomUp.x > static_cast<float>(static_cast<int>(width) / 2) && !fpsLookTouch.isActive) {
    initialTouchPos = bottomUp;
    swipeTime = 0.0f;
    fpsLookTouch.isActive = true;
    fpsLookTouch.touchID = touchID;
    fpsLookTouch.touchOffset = fpsLookTouch.currentTouchPos = initialTouchPos;
  }
  if (buttonsAdded) PressButtons(bottomUp, touchID);
  if (TouchRules::InRefillZone(width, bottomUp) && !MenuOpened()) {
    refillAmmoTapID = touchID;
    GameSettings::refillingAmmo = true;
  }
  const engine::Text* hint = buyMenuText.textShadow.Get();
  if (hint != nullptr && rc && !MenuOpened() && (!rc->ourPlayer || rc->round().timeToPurchase > 0)) {
    const float hintY = hint->gameObject().transform().position().y;
    if (TouchRules::InBuyZone(width, hintY, bottomUp)) rc->OpenBuyMenu();
  }
}

void RoomUI::PressButtons(Vector2 bottomUp, int touchID) {
  const float width = ScreenWidth();
  if (TouchRules::InButtonZone(autoFireButton.mainArea, width, bottomUp)) ToggleAutoFire();
  if (TouchRules::InButtonZone(fireButton.mainArea, width, bottomUp)) {
    fireButton.isActive = true;
    fireButton.touchID = touchID;
    GameSettings::mobileFiring = true;
  }
  if (TouchRules::InButtonZone(reloadButton.mainArea, width, bottomUp)) GameSettings::mobileReloading = true;
  if (TouchRules::InButtonZone(aimButton.mainArea, width, bottomUp)) GameSettings::mobileAiming = true;
  if (TouchRules::InButtonZone(jumpButton.mainArea, width, bottomUp)) GameSettings::mobileJumping = true;
  if (!noSwitchWeapon && TouchRules::InButtonZone(switchWeaponButton.mainArea, width, bottomUp)) {
    GameSettings::switchWeaponIndex += 1;
  }
}

void RoomUI::ToggleAutoFire() {
  autoFire = !autoFire;
  CancelInvoke(kAutoFireCall);
  if (autoFire) InvokeRepeating(kAutoFireCall, 0.1f, 0.1f, [this] { CheckAutoFire(); });
  if (autoFireButton.icon) autoFireButton.icon->sprite = autoFire ? autofireOn : autofireOff;
}

void RoomUI::MobileButtonStop(int touchID) {
  for (TouchMovements* tracker : {&moveTouch, &fpsLookTouch}) {
    if (tracker->isActive && tracker->touchID == touchID) {
      tracker->isActive = false;
      tracker->touchOffset = Vector2(0.0f);
      tracker->touchID = -1;
    }
  }
  if (fireButton.isActive && fireButton.touchID == touchID) {
    fireButton.isActive = false;
    fireButton.touchID = -1;
    // While auto-fire is on, its check owns the trigger.
    if (!autoFire) GameSettings::mobileFiring = false;
  }
  if (refillAmmoTapID == touchID) {
    refillAmmoTapID = -1;
    GameSettings::refillingAmmo = false;
  }
}

void RoomUI::StepJoystick() {
  engine::Image* knob = moveTouch.mainButton.Get();
  Vector2 knobAt = moveTouch.defaultArea.min();
  if (moveTouch.isActive) {
    knobAt = moveTouch.currentTouchPos - moveTouch.touchOffset;
    // The knob's travel counts in design units: a larger stick needs a longer push.
    GameSettings::moveDirection = TouchRules::JoystickValue((knobAt - moveTouch.defaultArea.min()) / touchUnit);
  } else {
    GameSettings::moveDirection = Vector2(0.0f);
  }
  if (knob != nullptr) knob->gameObject().transform().SetPosition({knobAt.x, knobAt.y, 0.0f});
}

void RoomUI::StepLook() {
  Vector2& look = GameSettings::lookDirection;
  const float dt = time().deltaTime();
  if (fpsLookTouch.isActive) {
    if (fpsLookTouch.currentTouchPos == fpsLookTouch.touchOffset) {
      look = Vector2(0.0f);
    } else {
      look = PlayerSettings::ScaledLook(TouchRules::LookDelta(fpsLookTouch.currentTouchPos, fpsLookTouch.touchOffset),
                                        GameSettings::touchLookScale, GameSettings::invertLook);
      fpsLookTouch.touchOffset = fpsLookTouch.currentTouchPos;
    }
    swipeTime += dt;
    return;
  }
  if (initialTouchPos != Vector2(0.0f)) {
    // A drag has just ended: a quick sideways one keeps the view turning.
    if (TouchRules::IsFlick(fpsLookTouch.currentTouchPos, initialTouchPos, swipeTime)) {
      look = {std::clamp(look.x, -1.0f, 1.0f), std::clamp(look.y, -1.0f, 1.0f)};
      keepRotatingTime = TouchRules::kFlickMomentum;
      previousTouchDirX = TouchRules::FlickTurnSpeed(look.x);
      look.y = 0.0f;
    } else {
      keepRotatingTime = 0.0f;
    }
    initialTouchPos = Vector2(0.0f);
  }
  if (keepRotatingTime > 0.0f) {
    look.x = TouchRules::MomentumStep(keepRotatingTime, previousTouchDirX, dt, GameSettings::currentFPS);
  } else {
    look = Vector2(0.0f);
  }
}

void RoomUI::CheckAutoFire() {
  if (!autoFire) return;
  if (!HasSoldier()) {
    GameSettings::mobileFiring = false;
    return;
  }
  PlayerNetwork& soldier = *rc->ourPlayer;
  const std::optional<AutoFireWeapon> weapon = HeldWeapon(soldier);
  // The player camera: the one the inventory shoots along, else the soldier's own.
  const PlayerWeapons* inventory = soldier.playerWeapons.Get();
  const engine::GameObject* eyes = inventory != nullptr ? inventory->playerCamera.Get() : nullptr;
  if (eyes == nullptr) {
    if (const auto* camera = soldier.gameObject().GetComponentInChildren<engine::Camera>())
      eyes = &camera->gameObject();
  }
  if (!weapon || eyes == nullptr) {
    GameSettings::mobileFiring = false;
    return;
  }
  const engine::Transform& eye = eyes->transform();
  const float reach = weapon->isKnife ? kKnifeAutoFireReach : kAutoFireReach;
  GameSettings::mobileFiring = !weapon->reloading && CrosshairOnBody(engine::PhysicsWorld::Of(engine()), eye.position(),
                                                                     eye.forward(), reach, &soldier.gameObject());
}

bool RoomUI::CrosshairOnBody(engine::PhysicsWorld& world, const engine::Vector3& origin, const engine::Vector3& forward,
                             float reach, const engine::GameObject* ignored) {
  // The camera sits inside its own soldier's hit zones; those are looked through.
  for (const engine::RaycastHit& hit : world.RaycastAll(origin, forward, reach)) {
    if (ignored != nullptr && IsUnder(hit.collider->gameObject(), ignored)) continue;
    return hit.collider->gameObject().tag == "Body";
  }
  return false;
}

std::optional<RoomUI::AutoFireWeapon> RoomUI::HeldWeapon(PlayerNetwork& soldier) {
  const PlayerWeapons* inventory = soldier.playerWeapons.Get();
  const FPSWeapon* weapon = inventory != nullptr ? inventory->currentSelectedWeapon.Get() : nullptr;
  if (weapon == nullptr || !weapon->wSettings) return std::nullopt;
  return AutoFireWeapon{weapon->wSettings->fireType == FireType::Knife, weapon->isReloading};
}

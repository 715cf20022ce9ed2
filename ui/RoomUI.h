// RoomUI: the in-match screen beside the match controller. Its touch half builds
// the virtual joystick and the action buttons, tracks every finger by its
// identifier and turns touches into the process-wide virtual input of
// GameSettings (joystick, look drag with flick momentum, fire, reload, aim, jump,
// weapon switch, refill, auto-fire, the buy tap); the same values come from the
// keyboard and mouse on a desktop (DesktopControls). Its display half mirrors the
// match controller onto the heads-up display every frame: health, ammunition,
// cash, round clock, countdowns, hints, kill feed, crosshair, scope, hit flash.
//
// Split by aspect: RoomUI_Touch.cpp (controls), RoomUI_Display.cpp (the HUD).
// Screen pixels with the origin at the bottom-left corner, unless said otherwise.
// Frame thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"
#include "rules/HitMarker.h"
#include "ui/ActionButton.h"
#include "ui/ActionReports.h"
#include "ui/DesktopControls.h"
#include "ui/TouchMovements.h"

namespace engine {
class Canvas;
class Image;
class PhysicsWorld;
class Text;
class Transform;
struct Sprite;
}  // namespace engine
class PlayerNetwork;
class RoomController;
struct WeaponSet;

class RoomUI : public engine::Component {
 public:
  static constexpr int kInterfaceLayer = 5;
  static constexpr float kKnifeAutoFireReach = 3.0f;
  static constexpr float kAutoFireReach = 500.0f;

  // Sprites (scene content) ---------------------------------------------------
  std::shared_ptr<engine::Sprite> navigationCircle;
  std::shared_ptr<engine::Sprite> navigationButton;
  std::shared_ptr<engine::Sprite> gunFireIcon;
  std::shared_ptr<engine::Sprite> gunReloadIcon;
  std::shared_ptr<engine::Sprite> gunAimIcon;
  std::shared_ptr<engine::Sprite> jumpIcon;
  std::shared_ptr<engine::Sprite> switchWeaponIcon;
  std::shared_ptr<engine::Sprite> autofireOn;
  std::shared_ptr<engine::Sprite> autofireOff;
  std::shared_ptr<engine::Sprite> whiteTexture;
  std::shared_ptr<engine::Sprite> hitDetectorTexture;  // the damage-direction arc
  // The shooter's confirmations (scene content): a hit, a head hit, a kill.
  engine::AudioClipPtr hitConfirmSound;
  engine::AudioClipPtr headHitConfirmSound;
  engine::AudioClipPtr killConfirmSound;

  engine::Color plateColor{1.0f, 1.0f, 1.0f, 0.3f};  // tint of the button plates and the ring
  engine::Color iconColor{1.0f, 1.0f, 1.0f, 0.85f};  // tint of the buttons' symbols
  engine::Color knobColor{1.0f, 1.0f, 1.0f, 0.55f};  // tint of the joystick's knob
  engine::Handle<engine::GameObject> buttonsHolder;  // parent of the created controls
  engine::Handle<engine::Canvas> mainCanvas;         // one canvas unit per screen pixel
  engine::Handle<RoomController> rc;                 // found on the same object at start

  // Touch controls -------------------------------------------------------------
  TouchMovements moveTouch;     // the joystick
  float touchUnit = 1.0f;       // pixels per design unit of the touch controls
  TouchMovements fpsLookTouch;  // the look drag
  ActionButton fireButton;
  ActionButton reloadButton;
  ActionButton aimButton;
  ActionButton jumpButton;
  ActionButton switchWeaponButton;
  ActionButton autoFireButton;
  int refillAmmoTapID = -1;
  engine::Vector2 initialTouchPos{0.0f};  // zero when no look drag is pending
  float swipeTime = 0.0f;                 // seconds the current look drag lasts
  float keepRotatingTime = 0.0f;          // remaining turn momentum
  float previousTouchDirX = 0.0f;         // turn speed of the momentum
  bool noSwitchWeapon = false;
  bool buttonsAdded = false;
  bool autoFire = false;
  DesktopControls desktopControls;

  // Heads-up display -------------------------------------------------------------
  engine::Handle<engine::GameObject> crosshairRoot;
  std::array<engine::Handle<engine::Image>, 4> crosshairSet;  // top, bottom, left, right
  // A dark rim one pixel around each bar, so the crosshair reads on sky and wall alike.
  std::array<engine::Handle<engine::Image>, 4> crosshairOutlineSet;
  // The hit marker: four short diagonal strokes around the centre (each over a dark
  // rim), shown for a moment after each of the local player's hits.
  engine::Handle<engine::GameObject> hitMarkerRoot;
  std::array<engine::Handle<engine::Image>, 4> hitMarkerSet;
  std::array<engine::Handle<engine::Image>, 4> hitMarkerOutlineSet;
  int hitMarkersSeen = 0;          // the match's marker count last shown
  float hitMarkerTimeLeft = 0.0f;  // seconds the marker still shows
  engine::Handle<engine::Image> redScreen;
  std::array<engine::Handle<engine::Image>, 4> hitDetectorSet;  // top, bottom, left, right
  bool previousHitDetector = false;
  engine::Handle<engine::GameObject> sniperHolder;
  engine::Handle<engine::Image> sniperScope;
  float scopeTextureRatio = 1.0f;
  std::string scopeTextureTmp;  // name of the scope picture shown
  engine::Handle<engine::Text> roundTimeText;
  engine::Handle<engine::GameObject> soldierHud;  // health, ammunition and their labels
  engine::Handle<engine::Text> HPText;
  engine::Handle<engine::Text> cashText;
  engine::Handle<engine::Text> addMoreCashText;
  engine::Handle<engine::Text> weaponAndAmmoText;
  engine::Handle<engine::Text> secondLeftText;
  engine::Handle<engine::Text> fpsText;         // frames per second, while the match shows them
  engine::Handle<engine::Text> spectatorText;   // while the local player watches
  engine::Handle<engine::Text> connectionText;  // while the link to the room server is being won back
  std::vector<ActionReports> actionReports;     // kill-feed rows, top first
  ActionReports respawnTimeText;
  ActionReports buyMenuText;
  ActionReports refillAmmoText;
  engine::Handle<engine::GameObject> buyMenuBg;
  engine::Handle<engine::GameObject> leaveMessage;

  void Start() override;
  // The display step, then the touch step, then the desktop keys and mouse.
  void Update() override;

  // Touch half (RoomUI_Touch.cpp) ---------------------------------------------------
  // Builds the controls once the room's weapon restrictions are known.
  void AddMobileButtons();
  // A finger went down; touchPos has its y measured from the top of the screen.
  void MobileButtonsCheck(engine::Vector2 touchPos, int touchID);
  // A finger was lifted or cancelled.
  void MobileButtonStop(int touchID);
  // Repeating every 0.1 s while auto-fire is on: pulls the trigger while the
  // crosshair rests on a soldier's hit zone.
  void CheckAutoFire();
  // Whether a ray from the camera along `forward` meets a "Body" collider first
  // (colliders under `ignored`, the own soldier, are looked through).
  static bool CrosshairOnBody(engine::PhysicsWorld& world, const engine::Vector3& origin,
                              const engine::Vector3& forward, float reach, const engine::GameObject* ignored);

  // What auto-fire needs of the weapon in the soldier's hands.
  struct AutoFireWeapon {
    bool isKnife = false;
    bool reloading = false;
  };
  // The local soldier's held weapon; none while it holds nothing.
  static std::optional<AutoFireWeapon> HeldWeapon(PlayerNetwork& soldier);

  // Display half (RoomUI_Display.cpp) ----------------------------------------------
  void InitializeGUI();

 private:
  // Touch.
  void HandleFingers();
  void StepJoystick();
  void StepLook();
  void PressButtons(engine::Vector2 bottomUp, int touchID);
  void HandleMouseOnControls(const engine::Touch& touch);
  bool OnActionButton(engine::Vector2 bottomUp) const;
  void ToggleAutoFire();
  engine::Image* AddControl(const char* name, engine::Vector2 size, const std::shared_ptr<engine::Sprite>& sprite,
                            engine::Vector2 anchor, engine::Vector2 pivot, engine::Vector2 position, bool isPlate);
  float ScreenWidth() const;
  float ScreenHeight() const;
  bool MenuOpened() const;
  bool HasSoldier() const;

  // Display.
  void StepLeaving();
  void StepSoldier();
  // The weapon record of the local soldier's equipped weapon, or none.
  const WeaponSet* EquippedRecord() const;
  void StepCrosshair();
  void StepScope();
  void HideScope();
  void StepHitFlash();
  void StepHitMarker();
  void ShowHitMarker(HitMarker marker);
  void StepCash();
  void StepCountdowns();
  void StepKillFeed();
  void StepFps();
  void StepConnection();
  engine::Image* AddHudImage(const std::string& name, engine::Transform& parent,
                             const std::shared_ptr<engine::Sprite>& sprite, engine::Vector2 size);

  float smoothedFrameSeconds_ = 0.0f;
  engine::Subscription setUpDone_;  // the controls are added when the match's start-up is over
};

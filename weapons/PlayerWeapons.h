// PlayerWeapons: the weapon inventory of one soldier. It holds the primary,
// secondary and special lists, joins them into the numbered catalogue
// (totalWeapons: primary, then secondary, then special; the same index names the
// same weapon on every soldier and every client), decides which weapon is
// equipped under the room's restrictions and the arms race, and drives what
// surrounds the shot: slot switches, aiming with its field of view, sight
// movement and scope picture, reload and fire requests, and the walking sway.
//
// On the owner's client it equips first-person weapons and reads the virtual
// input in GameSettings every frame; on every other client it is disabled and
// only equips and fires third-person weapons for the streamed state.
// Split: PlayerWeapons.cpp (setup, equipping), _Input.cpp (the per-frame update,
// aiming, sway). Frame thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "rules/AimType.h"
#include "rules/FireType.h"
#include "weapons/WeaponSet.h"

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine
class FPSWeapon;

class PlayerWeapons : public engine::Component {
 public:
  using FireType = ::FireType;
  using AimType = ::AimType;
  using WeaponSet = ::WeaponSet;

  // Configuration (the soldier template).
  engine::Handle<engine::GameObject> playerCamera;  // shots and the streamed aim point follow its forward axis
  std::string concreteParticles;                    // impact effect templates by surface
  std::string metalParticles;
  std::string woodParticles;
  engine::Handle<engine::AudioSource> firstPersonAudioSource;  // on the first-person weapon holder
  engine::Handle<engine::AudioSource> thirdPersonAudioSource;
  std::vector<WeaponSetPtr> primaryWeapons;
  std::vector<WeaponSetPtr> secondaryWeapons;
  std::vector<WeaponSetPtr> specialWeapons;

  std::vector<WeaponSetPtr> totalWeapons;  // the catalogue, built once at setup
  int selectedPrimary = 0;
  int selectedSecondary = 0;
  int selectedSpecial = 0;

  // Sway.
  engine::Vector3 defaultSwayPosition{0.0f};
  static constexpr float bobbingSpeed = 0.0135f;   // phase per physics step and unit of speed
  static constexpr float bobbingAmount = 0.0175f;  // local units
  float timer = 0.0f;                              // radians
  float currentBobbingSpeed = 0.0f;
  engine::Handle<engine::GameObject> firstPersonWeapons;  // the holder

  engine::Handle<FPSWeapon> currentSelectedWeapon;
  int globalWeaponIndex = -1;  // catalogue index of the equipped first-person weapon; streamed
  bool isFiring = false;       // an automatic weapon is firing; streamed
  engine::Handle<engine::Camera> mainPlayerCamera;
  bool isAimed = false;
  bool isRpgOnly = false;
  bool isSniperOnly = false;
  bool isPistolOnly = false;
  bool isArms = false;
  int previousWeaponIndex = 0;  // the last GameSettings::switchWeaponIndex acted upon

  // The soldier's movement as the sway reads it every physics step; handed in by
  // the soldier. Without it the holder rests as on standing ground.
  struct Stride {
    bool isMoving = false;
    bool isGrounded = true;
    float speed = 0.0f;
  };
  std::function<Stride()> stride;

  // Once, by the soldier at creation, with its is-mine flag.
  void QuickSetup(bool isLocal);
  // Equips the weapon of a slot (1 primary, 2 secondary, 3 special) under the
  // room's restrictions and the arms race; 0 lets only the arms race equip.
  void GetWeaponToSelect(int type);
  void SwitchWeaponArmsRace() { GetWeaponToSelect(0); }
  // Other clients: equips the third-person weapon of catalogue entry globalWeaponIndex.
  void SwitchWeaponRemote();
  // Fires the equipped weapon once (for the streamed firing flag and "FireRemoteRPC").
  void FireRemote();
  // The sway of the first-person holder, one physics step: whether the soldier
  // moves on the ground and how fast.
  void DoWeaponBobbing(bool isMoving, bool isGrounded, float speed);

  // The equipped weapon's record, or none.
  WeaponSet* CurrentWeaponSet() const;

  void Update() override;
  void FixedUpdate() override;

 private:
  void PrepareWepaons(std::vector<WeaponSetPtr>& list);
  void SwitchWeapon(FPSWeapon* weapon, bool firstPerson);
  void EquipFrom(const std::vector<WeaponSetPtr>& list, int index);
  void HandleReloadAndFire(FPSWeapon& weapon);
  void HandleAimToggle(const WeaponSet& record);
  void EaseAim(FPSWeapon& weapon, const WeaponSet& record);
};

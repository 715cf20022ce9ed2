// FPSWeapon: the behaviour of one weapon model. Each weapon record has a
// first-person instance, held in the owner's view, and usually a third-person
// instance, held by the soldier's body on the other clients. The first-person
// instance does the real work: it spends rounds, sends the per-shot and reload
// calls and its hits deal damage. A third-person instance repeats another
// player's shots for sound, animation, flash and impacts only.
//
// The weapon tells the floors above it what happened through its events, raised
// on both instances: `fired` for every shot, `reloadStarted` when a reload begins
// (the owner's, or another client's shown on the third-person instance) and
// `rocketLaunched` when the owner's launcher lets a rocket go. The soldier
// subscribes (the per-shot and reload calls, the view kick and recoil, the
// body's fire and reload moves, the crosshair); the weapon knows none of them.
//
// Split by aspect: FPSWeapon.cpp (deploy, take-in, routines), _Fire.cpp (fire
// clock, shots, rays, spread), _Ammo.cpp (reload, refill). Frame thread only;
// times in seconds of game time. The four ammunition counts are held masked
// (count + GameSettings::cnst).
#pragma once

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "weapons/WeaponSet.h"

namespace engine {
class Animation;
class AudioSource;
class MeshRenderer;
class Transform;
}  // namespace engine
class PlayerWeapons;

class FPSWeapon : public engine::Component {
 public:
  enum class WeaponType { Primary = 0, Secondary = 1, Special = 2 };  // nothing reads it
  struct FPSAnimations {
    engine::AnimationClipPtr idle;
    engine::AnimationClipPtr fire;
    engine::AnimationClipPtr reload;
    engine::AnimationClipPtr deploy;
  };

  // Configuration (the soldier template).
  WeaponType weaponType = WeaponType::Primary;
  engine::Handle<engine::MeshRenderer> muzzleFlash;   // may be none
  engine::Handle<engine::MeshRenderer> muzzleFlash2;  // may be none
  bool doubleShoot = false;
  FPSAnimations fpsAnimations;
  std::string rocketPrefab;  // nothing reads it: rockets are created by name through the network
  engine::Handle<engine::GameObject> rocketOnWeapon;  // the rocket mounted on a launcher
  engine::Handle<engine::GameObject> projectilePos;   // where rockets leave

  // One shot, as the floors above see it.
  struct Shot {
    const FPSWeapon* weapon = nullptr;
    bool sentPerShot = false;   // a single-shot weapon: the owner sends each shot (an automatic streams its trigger)
    float crosshairGap = 0.0f;  // how far the crosshair opens after the owner's shot
    float viewKick = 0.0f;      // degrees the owner's view jumps, before the stance halves it
  };

  // Events (see the top of this file).
  engine::Event<const Shot&> fired;
  engine::Event<const FPSWeapon&> reloadStarted;
  engine::Event<const engine::Transform&> rocketLaunched;  // where the rocket leaves

  // Set by the inventory.
  WeaponSetPtr wSettings;
  bool isThirdPerson = false;
  engine::Handle<engine::AudioSource> audioSource;
  engine::Handle<PlayerWeapons> playerWeapons;
  int weaponIndex = 0;  // catalogue index of a first-person instance; sent with every hit

  // State.
  std::string weaponName;  // the object's name, from the first deploy
  bool isReloading = false;
  engine::Vector3 aimOffset{0.0f};
  engine::Vector3 defaultPosition{0.0f};
  float nextFireTime = 0.0f;
  engine::Handle<engine::Animation> animationController;
  bool setupDone = false;
  bool doneTaking = false;
  int defaultBulletsPerClip = 0;  // masked clip size
  int defaultReserveBulelts = 0;  // masked reserve size, the ceiling of refills
  int bulletsLeft = 0;            // masked
  int reserveBulletsLeft = 0;     // masked
  engine::Handle<engine::GameObject> muzzleFlashTransform;
  engine::Handle<engine::GameObject> muzzleFlashTransform2;
  engine::Handle<engine::GameObject> thisT;
  static constexpr float highestBulletSpread = 3.5f;
  float bulletSpread = 0.0f;
  static constexpr float timeToSpreadCooldown = 1.0f;

  // Called by the inventory each time this instance is equipped.
  void Deploy();
  // Fires every shot that is due now.
  void Fire();
  // The owner's reload request; a third-person instance ignores it.
  void ReloadRemote();
  // Another client's reload, shown on the third-person instance: no counts change.
  void ReloadNetworkSync();
  // Adds one clip's worth of rounds to the reserve, up to the reserve size; false
  // when the reserve was already full (the ammunition spot then charges nothing).
  bool RefillAmmo();

  // Unmasked counts.
  int clip() const { return GameSettings::UnmaskCount(bulletsLeft); }
  int reserve() const { return GameSettings::UnmaskCount(reserveBulletsLeft); }
  int clipSize() const { return GameSettings::UnmaskCount(defaultBulletsPerClip); }
  int reserveSize() const { return GameSettings::UnmaskCount(defaultReserveBulelts); }

 private:
  void FirstDeploySetup();
  void FireOneShot();
  void ShootBullet(const engine::Vector3& firePoint, const engine::Vector3& fireDirection);
  float ViewKick() const;
  void CreateImpact(const std::string& surfaceTag, const engine::Vector3& point, const engine::Vector3& normal);
  void WriteBackCounts();
  void StartReload(bool extraDelay);
  void PlayClip(const engine::AnimationClipPtr& clip, float speed);
  void PlaySound(const engine::AudioClipPtr& clip);
  float Now() const;

  engine::Routine TakeIn();
  engine::Routine Reload(bool extraDelay);
  engine::Routine MuzzleFlash();
  engine::Routine SpreadDecay();
  engine::Routine RocketReappear(float delaySeconds);
  engine::Routine SecondShot(float delaySeconds);
};

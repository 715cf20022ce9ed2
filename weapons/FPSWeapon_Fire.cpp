// Weapon behaviour: the fire clock, one shot, its rays, spread and impacts.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/EffectPool.h"
#include "weapons/FPSWeapon.h"
#include "weapons/HitBox.h"
#include "weapons/PlayerWeapons.h"

namespace {
constexpr int kShotgunPellets = 7;
constexpr float kAimLineLength = 100.0f;
constexpr float kCrosshairGapAfterShot = 15.5f;
constexpr float kDoubleShotDelaySeconds = 0.18f;
const engine::Color kTracerColor{1.0f, 0.86f, 0.5f, 0.75f};
const engine::Color kBloodColor{0.55f, 0.04f, 0.03f, 0.9f};
const engine::Color kSparkColor{1.0f, 0.8f, 0.35f, 1.0f};
const engine::Color kDecalColor{0.06f, 0.05f, 0.05f, 0.85f};

// What a bullet throws up from a surface: sparks off metal, splinters off wood, dust off the rest.
engine::Color ImpactColor(const std::string& surfaceTag) {
  if (surfaceTag == "Metal") return kSparkColor;
  if (surfaceTag == "Wood") return {0.45f, 0.3f, 0.15f, 0.9f};
  return {0.62f, 0.6f, 0.55f, 0.8f};
}

engine::Vector3 RandomOffset(float extent) {
  engine::Random& random = engine::Random::Global();
  return {random.Range(-extent, extent), random.Range(-extent, extent), random.Range(-extent, extent)};
}
}  // namespace

void FPSWeapon::Fire() {
  if (!wSettings) return;
  if (!doneTaking || (!isThirdPerson && clip() <= 0) || isReloading) {
    if (playerWeapons) playerWeapons->isFiring = false;
    return;
  }
  if (wSettings->fireType == FireType::MachineGun && playerWeapons) playerWeapons->isFiring = true;
  const float now = Now();
  const float rate = wSettings->fireRate;
  // After an idle trigger the first shot is due at once; a long frame catches up.
  if (nextFireTime < now - rate) nextFireTime = now - time().deltaTime();
  while (nextFireTime < now) {
    FireOneShot();
    nextFireTime += rate;
  }
}

void FPSWeapon::FireOneShot() {
  const WeaponSet& record = *wSettings;
  if (!isThirdPerson) PlayClip(fpsAnimations.fire, doubleShoot ? 2.2f : 1.0f);
  fired.Raise({this, record.fireType != FireType::MachineGun, kCrosshairGapAfterShot, ViewKick()});
  PlaySound(record.fireSound);
  if (doubleShoot) StartRoutine("SecondShot", SecondShot(kDoubleShotDelaySeconds));
  if (!isThirdPerson && record.fireType != FireType::Knife) {
    bulletsLeft -= 1;
    wSettings->bulletsPerClip = clip();
  }
  if (muzzleFlash && gameObject().activeInHierarchy()) StartRoutine("MuzzleFlash", MuzzleFlash());

  engine::Vector3 origin = transform().position();
  engine::Vector3 direction = transform().forward() * kAimLineLength;
  if (playerWeapons && playerWeapons->playerCamera) {
    const engine::Transform& eye = playerWeapons->playerCamera->transform();
    if (isThirdPerson) {
      direction = (eye.position() + eye.forward() * kAimLineLength) - transform().position();
      origin = transform().position() + direction * 0.001f;
    } else {
      origin = eye.position();
      direction = eye.forward() * kAimLineLength;
    }
  }
  if (record.fireType == FireType::Shotgun) {
    for (int i = 0; i < kShotgunPellets; ++i) ShootBullet(origin, direction + RandomOffset(highestBulletSpread));
  } else {
    const bool aiming = GameSettings::currentFOV != GameSettings::defaultFOV;
    ShootBullet(origin, direction + (aiming ? engine::math::kZero : RandomOffset(bulletSpread)));
    if (bulletSpread < highestBulletSpread) {
      if (bulletSpread == 0.0f && gameObject().activeInHierarchy()) StartRoutine("SpreadDecay", SpreadDecay());
      bulletSpread += record.fireRate * highestBulletSpread;
    }
  }
  if (!isThirdPerson && clip() <= 0 && reserve() > 0) StartReload(true);
}

// Heavy single shots kick the view harder.
float FPSWeapon::ViewKick() const {
  const FireType type = wSettings->fireType;
  return type == FireType::Shotgun || type == FireType::SniperRifle ? 1.95f : 0.41f;
}

void FPSWeapon::ShootBullet(const engine::Vector3& firePoint, const engine::Vector3& fireDirection) {
  const FireType type = wSettings->fireType;
  if (type == FireType::Rocket) {
    if (rocketOnWeapon) rocketOnWeapon->SetActive(false);
    if (!isThirdPerson && projectilePos) rocketLaunched.Raise(projectilePos->transform());
    return;
  }
  const float range = wSettings->range;
  // Hit zones are trigger volumes: the ray must see them.
  const auto hit = engine::PhysicsWorld::Of(engine()).Raycast(firePoint, engine::math::Normalized(fireDirection), range,
                                                              engine::LayerMask::kDefaultRaycastLayers,
                                                              engine::QueryTriggers::Collide);
  const engine::Vector3 direction = engine::math::Normalized(fireDirection);
  if (type != FireType::Knife) {
    // The streak leaves the muzzle, not the eye the ray starts from.
    const engine::Vector3 muzzle = muzzleFlashTransform ? muzzleFlashTransform->transform().position() : firePoint;
    engine::EffectPool::Of(engine()).Tracer(muzzle, hit ? hit->point : firePoint + direction * range, kTracerColor);
  }
  if (!hit || hit->collider == nullptr) return;
  if (hit->collider->CompareTag("Body")) {
    engine::EffectPool::Of(engine()).Burst(hit->point, -direction, kBloodColor, 5, 1.5f, 0.05f, 0.35f);
    if (isThirdPerson) return;
    if (HitBox* box = hit->collider->gameObject().GetComponent<HitBox>()) {
      std::array<int32_t, 3> values{weaponIndex, static_cast<int32_t>(box->bodyPart), 0};
      box->Damage(values, hit->point);
    }
    return;
  }
  if (type == FireType::Knife) return;
  CreateImpact(hit->collider->tag(), hit->point, hit->normal);
}

void FPSWeapon::CreateImpact(const std::string& surfaceTag, const engine::Vector3& point,
                             const engine::Vector3& normal) {
  engine::EffectPool& effects = engine::EffectPool::Of(engine());
  effects.Burst(point, normal, ImpactColor(surfaceTag), surfaceTag == "Metal" ? 6 : 4, 3.0f, 0.03f, 0.4f);
  effects.Decal(point, normal, kDecalColor, 0.07f);
  if (!playerWeapons) return;
  const std::string& effect = surfaceTag == "Metal"  ? playerWeapons->metalParticles
                              : surfaceTag == "Wood" ? playerWeapons->woodParticles
                                                     : playerWeapons->concreteParticles;
  if (effect.empty()) return;
  engine().Instantiate(effect, point, engine::math::LookRotation(normal));
}

// Weapon behaviour: the first deploy's setup, every deploy, the take-in, and the
// small timed routines (muzzle flash, spread decay, rocket reappearance, second shot).
#include "weapons/FPSWeapon.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "weapons/PlayerWeapons.h"

namespace {
constexpr float kMinTiming = 0.01f;  // non-positive timings become this
constexpr int kRestrictedReserve = 999;

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

float FPSWeapon::Now() const { return time().time(); }

void FPSWeapon::FirstDeploySetup() {
  WeaponSet& record = *wSettings;
  aimOffset = defaultPosition = engine::math::kZero;
  const PlayerWeapons* inventory = playerWeapons.Get();
  if (inventory != nullptr &&
      (inventory->isRpgOnly || inventory->isSniperOnly || inventory->isPistolOnly || inventory->isArms)) {
    record.reserveBullets = kRestrictedReserve;
  }
  defaultBulletsPerClip = bulletsLeft = GameSettings::MaskCount(record.bulletsPerClip);
  defaultReserveBulelts = reserveBulletsLeft = GameSettings::MaskCount(record.reserveBullets);
  animationController = gameObject().GetComponent<engine::Animation>();
  if (animationController) {
    animationController->playAutomatically = false;
    for (const auto& clip : {fpsAnimations.idle, fpsAnimations.fire, fpsAnimations.deploy, fpsAnimations.reload}) {
      if (clip) animationController->State(clip).wrapMode = engine::WrapMode::Once;
    }
  } else if (!isThirdPerson) {
    engine::Log::Error("First person weapon require Animation component to be assigned near FPSWeapon");
  }
  for (float* timing : {&record.fireRate, &record.timeToDeploy, &record.reloadTime}) {
    if (*timing <= 0.0f) *timing = kMinTiming;
  }
  isReloading = false;
  thisT = &gameObject();
  defaultPosition = transform().localPosition();
  weaponName = gameObject().name;
  muzzleFlashTransform = muzzleFlash ? &muzzleFlash->gameObject() : nullptr;
  muzzleFlashTransform2 = muzzleFlash2 ? &muzzleFlash2->gameObject() : nullptr;
  if (record.aimObject) {
    // The local position at which the sight point lies on the holder's axis.
    const engine::Vector3 sight = record.aimObject->transform().localPosition();
    const engine::Vector3 scale = transform().localScale();
    aimOffset = {-sight.x * scale.x, -sight.y * scale.y, defaultPosition.z};
  }
  setupDone = true;
}

void FPSWeapon::Deploy() {
  if (!wSettings) return;
  if (!setupDone) FirstDeploySetup();
  Show(muzzleFlashTransform, false);
  Show(muzzleFlashTransform2, false);
  StopAllRoutines();
  isReloading = false;
  if (isThirdPerson) {
    doneTaking = true;
  } else if (gameObject().activeInHierarchy()) {
    StartRoutine("TakeIn", TakeIn());
  }
  PlaySound(wSettings->takeInSound);
  transform().SetLocalPosition(defaultPosition);
  bulletSpread = 0.0f;
  if (!isThirdPerson && clip() <= 0 && reserve() > 0) StartReload(true);
}

engine::Routine FPSWeapon::TakeIn() {
  doneTaking = false;
  if (fpsAnimations.deploy) PlayClip(fpsAnimations.deploy, fpsAnimations.deploy->length() / wSettings->timeToDeploy);
  co_await engine::Seconds(wSettings->timeToDeploy);
  doneTaking = true;
}

void FPSWeapon::PlayClip(const engine::AnimationClipPtr& clip, float speed) {
  if (!animationController || !clip) return;
  animationController->Rewind(clip);
  engine::AnimationState& state = animationController->State(clip);
  state.speed = speed;
  state.time = 0.0f;
  animationController->Play(clip);
}

void FPSWeapon::PlaySound(const engine::AudioClipPtr& clip) {
  if (!audioSource) return;
  audioSource->Stop();
  audioSource->clip = clip;
  audioSource->Play();
}

engine::Routine FPSWeapon::MuzzleFlash() {
  engine::Random& random = engine::Random::Global();
  auto spin = [&random](engine::GameObject& flash) {
    const float degrees = static_cast<float>(random.Range(-360, 360));
    // About the barrel's axis, so the star's points land somewhere new each shot.
    flash.transform().SetLocalRotation(flash.transform().localRotation() *
                                       engine::math::AngleAxis(degrees, engine::math::kForward));
  };
  Show(muzzleFlashTransform, true);
  if (muzzleFlashTransform) spin(*muzzleFlashTransform);
  if (muzzleFlashTransform2) spin(*muzzleFlashTransform2);
  co_await engine::Seconds(0.05);
  Show(muzzleFlashTransform, false);
  if (!muzzleFlashTransform2) co_return;
  co_await engine::Seconds(0.08);
  Show(muzzleFlashTransform2, true);
  co_await engine::Seconds(0.05);
  Show(muzzleFlashTransform2, false);
}

engine::Routine FPSWeapon::SpreadDecay() {
  co_await engine::EndOfFrame();
  while (bulletSpread > 0.001f) {
    bulletSpread += (0.0f - bulletSpread) * engine::math::Clamp01(time().deltaTime() / timeToSpreadCooldown);
    co_await engine::NextFrame();
  }
  bulletSpread = 0.0f;
}

engine::Routine FPSWeapon::RocketReappear(float delaySeconds) {
  co_await engine::Seconds(delaySeconds);
  Show(rocketOnWeapon, true);
}

engine::Routine FPSWeapon::SecondShot(float delaySeconds) {
  co_await engine::Seconds(delaySeconds);
  if (audioSource && wSettings) audioSource->PlayOneShot(wSettings->fireSound);
}

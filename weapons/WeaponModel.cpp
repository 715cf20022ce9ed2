// Procedural weapon models.
#include "weapons/WeaponModel.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/WeaponClips.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "weapons/FPSWeapon.h"
#include "weapons/RotateIFVisible.h"

namespace {

using engine::Color;
using engine::Vector3;

const Color kGunMetal{0.16f, 0.17f, 0.19f, 1.0f};
const Color kDarkMetal{0.09f, 0.09f, 0.1f, 1.0f};
const Color kWood{0.42f, 0.25f, 0.12f, 1.0f};
const Color kOlive{0.3f, 0.36f, 0.2f, 1.0f};
const Color kSteel{0.72f, 0.74f, 0.78f, 1.0f};
const Color kFlash{1.0f, 0.82f, 0.35f, 1.0f};

struct Builder {
  engine::Engine& engine;
  engine::Transform& model;

  engine::GameObject* Part(const char* name, std::shared_ptr<engine::Mesh> mesh, const Color& color,
                           const Vector3& position, const Vector3& euler = Vector3(0.0f)) {
    engine::GameObject* part = engine.CreateObject(name, &model);
    part->transform().SetLocalPosition(position);
    part->transform().SetLocalEulerAngles(euler);
    part->AddComponent<engine::MeshRenderer>(std::move(mesh), engine::Material::Create(color, name));
    return part;
  }
  engine::GameObject* Box(const char* name, const Vector3& size, const Color& color, const Vector3& position,
                          const Vector3& euler = Vector3(0.0f)) {
    return Part(name, engine::Mesh::Box(size), color, position, euler);
  }
  // A cylinder lying along +Z.
  engine::GameObject* Tube(const char* name, float radius, float length, const Color& color, const Vector3& position) {
    return Part(name, engine::Mesh::Cylinder(radius, length, 12), color, position, {90.0f, 0.0f, 0.0f});
  }
};

// Each family returns the muzzle's z (the front of the barrel) in model space.
float BuildRifle(Builder& b, const Color& furniture) {
  b.Box("Receiver", {0.07f, 0.09f, 0.42f}, kGunMetal, {0.0f, 0.0f, 0.05f});
  b.Box("Stock", {0.06f, 0.1f, 0.22f}, furniture, {0.0f, -0.02f, -0.26f});
  b.Box("Magazine", {0.05f, 0.16f, 0.08f}, kDarkMetal, {0.0f, -0.11f, 0.1f}, {-12.0f, 0.0f, 0.0f});
  b.Box("Grip", {0.04f, 0.1f, 0.05f}, kDarkMetal, {0.0f, -0.08f, -0.06f}, {15.0f, 0.0f, 0.0f});
  b.Box("Handguard", {0.075f, 0.07f, 0.2f}, furniture, {0.0f, -0.01f, 0.3f});
  b.Tube("Barrel", 0.014f, 0.3f, kDarkMetal, {0.0f, 0.01f, 0.5f});
  b.Box("FrontSight", {0.01f, 0.04f, 0.01f}, kDarkMetal, {0.0f, 0.05f, 0.55f});
  return 0.65f;
}

float BuildSmg(Builder& b, const Color& furniture) {
  b.Box("Receiver", {0.07f, 0.09f, 0.32f}, kGunMetal, {0.0f, 0.0f, 0.04f});
  b.Box("Stock", {0.04f, 0.06f, 0.16f}, furniture, {0.0f, -0.01f, -0.2f});
  b.Box("Magazine", {0.045f, 0.2f, 0.05f}, kDarkMetal, {0.0f, -0.13f, 0.08f});
  b.Box("Grip", {0.04f, 0.1f, 0.05f}, kDarkMetal, {0.0f, -0.08f, -0.05f}, {15.0f, 0.0f, 0.0f});
  b.Tube("Barrel", 0.013f, 0.14f, kDarkMetal, {0.0f, 0.01f, 0.26f});
  return 0.33f;
}

float BuildSniper(Builder& b) {
  b.Box("Receiver", {0.07f, 0.08f, 0.5f}, kOlive, {0.0f, 0.0f, 0.02f});
  b.Box("Stock", {0.07f, 0.12f, 0.26f}, kOlive, {0.0f, -0.02f, -0.34f});
  b.Box("Magazine", {0.05f, 0.08f, 0.07f}, kDarkMetal, {0.0f, -0.07f, 0.05f});
  b.Tube("Barrel", 0.015f, 0.5f, kDarkMetal, {0.0f, 0.01f, 0.52f});
  b.Tube("Scope", 0.03f, 0.28f, kDarkMetal, {0.0f, 0.08f, 0.02f});
  return 0.77f;
}

float BuildLauncher(Builder& b) {
  b.Tube("Tube", 0.065f, 0.95f, kOlive, {0.0f, 0.02f, 0.05f});
  b.Box("Grip", {0.04f, 0.12f, 0.05f}, kDarkMetal, {0.0f, -0.1f, -0.05f});
  b.Box("Sight", {0.03f, 0.07f, 0.06f}, kDarkMetal, {-0.07f, 0.08f, 0.1f});
  return 0.53f;
}

float BuildShotgun(Builder& b, const Color& furniture) {
  b.Box("Receiver", {0.07f, 0.09f, 0.3f}, kGunMetal, {0.0f, 0.0f, -0.02f});
  b.Box("Stock", {0.06f, 0.11f, 0.25f}, furniture, {0.0f, -0.03f, -0.28f});
  b.Tube("Barrel", 0.02f, 0.5f, kDarkMetal, {0.0f, 0.02f, 0.36f});
  b.Tube("Magazine", 0.018f, 0.38f, kDarkMetal, {0.0f, -0.025f, 0.3f});
  b.Box("Pump", {0.06f, 0.055f, 0.14f}, furniture, {0.0f, -0.025f, 0.28f});
  return 0.61f;
}

float BuildMinigun(Builder& b) {
  b.Box("Housing", {0.14f, 0.14f, 0.32f}, kGunMetal, {0.0f, 0.0f, -0.05f});
  b.Box("Handle", {0.03f, 0.12f, 0.16f}, kDarkMetal, {0.0f, 0.12f, -0.05f});
  b.Box("Ammo", {0.1f, 0.14f, 0.16f}, kOlive, {-0.12f, -0.05f, -0.08f});
  // The six barrels turn together about the weapon's forward axis (RotateIFVisible).
  engine::GameObject* cluster = b.engine.CreateObject("Barrels", &b.model);
  cluster->transform().SetLocalPosition({0.0f, 0.0f, 0.38f});
  Builder barrels{b.engine, cluster->transform()};
  for (int i = 0; i < 6; ++i) {
    const float angle = static_cast<float>(i) * engine::math::kPi / 3.0f;
    barrels.Tube("Barrel", 0.012f, 0.55f, kDarkMetal, {0.035f * std::cos(angle), 0.035f * std::sin(angle), 0.0f});
  }
  return 0.66f;
}

float BuildPistol(Builder& b) {
  b.Box("Slide", {0.04f, 0.05f, 0.19f}, kGunMetal, {0.0f, 0.0f, 0.02f});
  b.Box("Grip", {0.035f, 0.11f, 0.05f}, kDarkMetal, {0.0f, -0.07f, -0.04f}, {14.0f, 0.0f, 0.0f});
  b.Box("FrontSight", {0.008f, 0.015f, 0.008f}, kDarkMetal, {0.0f, 0.032f, 0.1f});
  return 0.12f;
}

float BuildKnife(Builder& b) {
  b.Box("Handle", {0.03f, 0.035f, 0.11f}, kDarkMetal, {0.0f, 0.0f, -0.04f});
  b.Box("Guard", {0.05f, 0.012f, 0.012f}, kSteel, {0.0f, 0.0f, 0.02f});
  b.Box("Blade", {0.008f, 0.04f, 0.2f}, kSteel, {0.0f, 0.005f, 0.13f});
  return 0.0f;
}

float BuildFamily(Builder& b, const WeaponEntry& entry) {
  const Color furniture = entry.name == "AKM" || entry.name == "Thompson" ? kWood : kDarkMetal;
  if (entry.model == "rifle") return BuildRifle(b, furniture);
  if (entry.model == "smg") return BuildSmg(b, furniture);
  if (entry.model == "sniper") return BuildSniper(b);
  if (entry.model == "launcher") return BuildLauncher(b);
  if (entry.model == "shotgun") return BuildShotgun(b, furniture);
  if (entry.model == "minigun") return BuildMinigun(b);
  if (entry.model == "knife") return BuildKnife(b);
  return BuildPistol(b);
}

// The muzzle flash: a hot white core inside a star of translucent orange petals
// along the barrel, and on the player's own weapon a warm point light that lights
// the hands and the walls around for the moment it shows (FPSWeapon's flash
// routine shows it 0.05 s). Others' flashes carry no light: a room of them would
// light every pixel with several lights at once.
engine::MeshRenderer* Flash(engine::Engine& engine, engine::Transform& parent, const char* name, float z, float size,
                            bool lit) {
  engine::GameObject* flash = engine.CreateObject(name, &parent);
  flash->transform().SetLocalPosition({0.0f, 0.01f, z});
  auto core = engine::Material::Create({1.0f, 0.97f, 0.85f, 1.0f}, name);
  core->unlit = true;
  auto* renderer = flash->AddComponent<engine::MeshRenderer>(engine::Mesh::Sphere(size * 0.45f, 10), core);
  auto petal = engine::Material::Create({kFlash.r, kFlash.g * 0.85f, kFlash.b * 0.6f, 0.6f}, "FlashPetal");
  petal->unlit = true;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* part = engine.CreateObject("FlashPetal", &flash->transform());
    part->transform().SetLocalPosition({0.0f, 0.0f, size * 0.9f});
    part->transform().SetLocalEulerAngles({0.0f, 0.0f, 60.0f * static_cast<float>(i)});
    part->AddComponent<engine::MeshRenderer>(engine::Mesh::Box({size * 1.6f, size * 0.12f, size * 2.4f}), petal);
  }
  if (lit) {
    auto* light = flash->AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = {1.0f, 0.75f, 0.4f, 1.0f};
    light->intensity = 2.5f;
    light->range = 6.0f;
  }
  flash->SetActive(false);
  return renderer;
}

}  // namespace

FPSWeapon* WeaponModel::Build(engine::Engine& engine, const WeaponEntry& entry, bool firstPerson,
                              engine::Transform& parent, engine::GameObject** sightPoint) {
  engine::GameObject* root = engine.CreateObject(entry.name, &parent);
  engine::GameObject* model = engine.CreateObject("Model", &root->transform());
  Builder builder{engine, model->transform()};
  const float muzzleZ = BuildFamily(builder, entry);
  if (engine::Transform* barrels = model->transform().Find("Barrels")) {
    barrels->gameObject().AddComponent<RotateIFVisible>()->isThridPerson = !firstPerson;
  }
  auto* weapon = root->AddComponent<FPSWeapon>();
  weapon->doubleShoot = entry.doubleShoot;
  if (entry.fireType != FireType::Knife) {
    weapon->muzzleFlash = Flash(engine, model->transform(), "MuzzleFlash", muzzleZ + 0.04f, 0.07f, firstPerson);
    if (entry.secondFlash)
      weapon->muzzleFlash2 = Flash(engine, model->transform(), "MuzzleFlash2", muzzleZ + 0.1f, 0.1f, false);
  }
  if (entry.fireType == FireType::Rocket) {
    engine::GameObject* rocket = builder.Part("RocketOnWeapon", engine::Mesh::Capsule(0.05f, 0.32f, 12), kOlive,
                                              {0.0f, 0.02f, muzzleZ + 0.08f}, {90.0f, 0.0f, 0.0f});
    weapon->rocketOnWeapon = rocket;
    engine::GameObject* launch = engine.CreateObject("ProjectilePos", &root->transform());
    launch->transform().SetLocalPosition({0.0f, 0.02f, muzzleZ + 0.3f});
    weapon->projectilePos = launch;
    weapon->rocketPrefab = "rocketLunched";
  }
  if (firstPerson) {
    auto* animation = root->AddComponent<engine::Animation>();
    weapon->fpsAnimations = {engine::WeaponClips::Idle(), engine::WeaponClips::Fire(), engine::WeaponClips::Reload(),
                             engine::WeaponClips::Deploy()};
    for (const auto& clip : {weapon->fpsAnimations.idle, weapon->fpsAnimations.fire, weapon->fpsAnimations.reload,
                             weapon->fpsAnimations.deploy}) {
      animation->AddClip(clip);
    }
    animation->playAutomatically = false;
  }
  if (sightPoint != nullptr) {
    *sightPoint = nullptr;
    if (entry.sight && firstPerson) {
      engine::GameObject* sight = engine.CreateObject("AimPoint", &root->transform());
      sight->transform().SetLocalPosition(*entry.sight);
      *sightPoint = sight;
    }
  }
  return weapon;
}

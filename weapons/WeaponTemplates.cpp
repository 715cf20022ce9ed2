// Bullet impacts: a small puff in the surface's colour that lives a moment. The
// rocket ("rocketLunched") and the explosion it leaves.
#include "weapons/WeaponTemplates.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "net/client/NetView.h"
#include "weapons/BulletAutoDestroy.h"
#include "weapons/ExplosionForce.h"
#include "weapons/Rocket.h"

namespace {
constexpr float kImpactSeconds = 0.35f;
// 4000 N over one 0.02 s step: 50 units per second.
constexpr float kRocketMass = 1.6f;
constexpr float kFireballSeconds = 0.45f;
constexpr int kExplosionSounds = 3;

engine::GameObject* BuildRocket(engine::Engine& engine) {
  engine::PhysicsWorld::Of(engine).IgnoreLayerCollision(kRocketLayer, kRocketLayer);
  engine::GameObject* root = engine.CreateObject(kRocketTemplate);
  root->layer = kRocketLayer;
  root->AddComponent<net::NetView>();
  auto* body = root->AddComponent<engine::Rigidbody>();
  body->mass = kRocketMass;
  body->useGravity = false;
  body->freezeRotation = true;
  root->AddComponent<engine::SphereCollider>()->SetRadius(0.08f);
  auto* rocket = root->AddComponent<Rocket>();
  rocket->explosion = kRocketExplosionTemplate;
  engine::GameObject* model = engine.CreateObject("RocketModel", &root->transform());
  model->transform().SetLocalRotation(engine::math::Euler({90.0f, 0.0f, 0.0f}));
  model->AddComponent<engine::MeshRenderer>(engine::Mesh::Capsule(0.05f, 0.32f, 12),
                                            engine::Material::Create({0.33f, 0.36f, 0.2f, 1.0f}, "Rocket"));
  return root;
}

// A sound that lives five seconds and a fireball that is gone in half a second.
engine::GameObject* BuildExplosion(engine::Engine& engine) {
  engine::GameObject* root = engine.CreateObject(kRocketExplosionTemplate);
  auto* audio = root->AddComponent<engine::AudioSource>();
  audio->spatialBlend = 1.0f;
  audio->maxDistance = 150.0f;
  auto* effect = root->AddComponent<ExplosionForce>();
  effect->myaudio = audio;
  for (int i = 0; i < kExplosionSounds; ++i) effect->explodeSounds.push_back(engine::ClipSynth::Explosion(i));
  effect->myrotation = {-90.0f, 0.0f, 0.0f};
  engine::GameObject* fireball = engine.CreateObject("Fireball", &root->transform());
  auto material = engine::Material::Create({1.0f, 0.55f, 0.15f, 1.0f}, "Fireball");
  material->unlit = true;
  fireball->AddComponent<engine::MeshRenderer>(engine::Mesh::Sphere(1.2f, 16), material);
  fireball->AddComponent<BulletAutoDestroy>()->timeOut = kFireballSeconds;
  return root;
}

void RegisterImpact(engine::Engine& engine, const char* name, const engine::Color& color) {
  engine.templates().Register(name, [name, color](engine::Engine& e) {
    engine::GameObject* puff = e.CreateObject(name);
    auto material = engine::Material::Create(color, name);
    material->unlit = true;
    puff->AddComponent<engine::MeshRenderer>(engine::Mesh::Sphere(0.06f, 8), material);
    e.Destroy(puff, kImpactSeconds);
    return puff;
  });
}
}  // namespace

void RegisterWeaponTemplates(engine::Engine& engine) {
  RegisterImpact(engine, kImpactConcreteTemplate, {0.7f, 0.68f, 0.62f, 1.0f});
  RegisterImpact(engine, kImpactMetalTemplate, {1.0f, 0.85f, 0.4f, 1.0f});
  RegisterImpact(engine, kImpactWoodTemplate, {0.5f, 0.33f, 0.16f, 1.0f});
  engine.templates().Register(kRocketTemplate, BuildRocket);
  engine.templates().Register(kRocketExplosionTemplate, BuildExplosion);
}

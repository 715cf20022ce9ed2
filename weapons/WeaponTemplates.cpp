// Bullet impacts: a small puff in the surface's colour that lives a moment.
#include "weapons/WeaponTemplates.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace {
constexpr float kImpactSeconds = 0.35f;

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
}

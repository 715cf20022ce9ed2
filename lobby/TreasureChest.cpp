// The procedural treasure chest.
#include "lobby/TreasureChest.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

namespace {
constexpr float kWidth = 1.0f;
constexpr float kDepth = 0.7f;
constexpr float kBodyHeight = 0.5f;
constexpr float kLidHeight = 0.25f;

void AddBox(engine::GameObject& parent, const char* name, engine::Vector3 size, engine::Vector3 at,
            const engine::Color& color, bool unlit = false) {
  engine::GameObject* box = parent.engine().CreateObject(name, &parent.transform());
  box->transform().SetLocalPosition(at);
  auto material = engine::Material::Create(color, name);
  material->unlit = unlit;
  box->AddComponent<engine::MeshRenderer>(engine::Mesh::Box(size), material);
}
}  // namespace

TreasureChest* TreasureChest::Build(engine::GameObject& object, const engine::Color& wood) {
  const engine::Color gold = engine::Color::FromBytes(236, 190, 60);
  const engine::Color dark{wood.r * 0.7f, wood.g * 0.7f, wood.b * 0.7f, 1.0f};
  AddBox(object, "Body", {kWidth, kBodyHeight, kDepth}, {0, kBodyHeight / 2, 0}, wood);
  AddBox(object, "Band", {kWidth + 0.02f, 0.08f, kDepth + 0.02f}, {0, kBodyHeight - 0.06f, 0}, gold);
  AddBox(object, "Gold", {kWidth - 0.15f, 0.06f, kDepth - 0.15f}, {0, kBodyHeight - 0.02f, 0}, gold, true);
  // The lid turns about its back edge: its pivot object sits on the hinge.
  engine::GameObject* hinge = object.engine().CreateObject("Lid", &object.transform());
  hinge->transform().SetLocalPosition({0, kBodyHeight, kDepth / 2});
  AddBox(*hinge, "LidBox", {kWidth, kLidHeight, kDepth}, {0, kLidHeight / 2, -kDepth / 2}, dark);
  AddBox(*hinge, "Lock", {0.14f, 0.16f, 0.04f}, {0, 0.02f, -kDepth - 0.02f}, gold);
  auto* chest = object.AddComponent<TreasureChest>();
  chest->lid = hinge;
  auto* collider = object.AddComponent<engine::BoxCollider>();
  collider->SetSize({kWidth, kBodyHeight + kLidHeight, kDepth});
  collider->SetCenter({0, (kBodyHeight + kLidHeight) / 2, 0});
  return chest;
}

void TreasureChest::ToggleOpen() {
  open_ = !open_;
  if (open_ && createBoxCollider) FitOpenCollider();
}

void TreasureChest::FitOpenCollider() {
  auto* collider = gameObject().GetComponent<engine::BoxCollider>();
  if (collider == nullptr) collider = gameObject().AddComponent<engine::BoxCollider>();
  // The open lid stands up behind the body.
  collider->SetSize({kWidth, kBodyHeight + kDepth, kDepth + kLidHeight});
  collider->SetCenter({0, (kBodyHeight + kDepth) / 2, kLidHeight / 2});
  collider->SetEnabled(true);
}

void TreasureChest::Update() {
  const float target = open_ ? 1.0f : 0.0f;
  if (openness_ == target || !lid) return;
  const float step = time().deltaTime() / std::max(0.01f, openSeconds);
  openness_ = open_ ? std::min(1.0f, openness_ + step) : std::max(0.0f, openness_ - step);
  // Ease out: the lid flies up and settles.
  const float eased = 1.0f - (1.0f - openness_) * (1.0f - openness_);
  lid->transform().SetLocalRotation(engine::math::Euler({openAngleDegrees * eased, 0.0f, 0.0f}));
}

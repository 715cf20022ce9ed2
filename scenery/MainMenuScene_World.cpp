// The menu's 3D content: the stage on which the chosen politician turns on a
// plinth, and the chest room the daily bonus camera looks into.
#include "engine/anim/RotationTween.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "match/Politicians.h"
#include "scenery/MainMenuBuild.h"
#include "scenery/TreasureChest.h"

namespace {

const engine::Vector3 kStage{2.4f, 0.0f, 0.0f};
const engine::Vector3 kChestRoom{0.0f, 0.0f, -100.0f};

engine::GameObject* Shape(engine::Engine& engine, const char* name, engine::Transform* parent,
                          std::shared_ptr<engine::Mesh> mesh, const engine::Color& color, engine::Vector3 at) {
  engine::GameObject* object = engine.CreateObject(name, parent);
  object->transform().SetLocalPosition(at);
  object->AddComponent<engine::MeshRenderer>(std::move(mesh), engine::Material::Create(color, name));
  return object;
}

struct Look {
  engine::Color suit;
  engine::Color tie;
  engine::Color skin;
};

// A politician's soldier body: legs, a suit, arms, a tie and a head.
void BuildBody(engine::Engine& e, engine::Transform& body, const Look& look) {
  const engine::Color shoes = engine::Color::FromBytes(30, 28, 26);
  Shape(e, "LeftLeg", &body, engine::Mesh::Box({0.22f, 0.85f, 0.24f}), look.suit, {-0.13f, 0.43f, 0});
  Shape(e, "RightLeg", &body, engine::Mesh::Box({0.22f, 0.85f, 0.24f}), look.suit, {0.13f, 0.43f, 0});
  Shape(e, "LeftShoe", &body, engine::Mesh::Box({0.24f, 0.1f, 0.34f}), shoes, {-0.13f, 0.05f, 0.05f});
  Shape(e, "RightShoe", &body, engine::Mesh::Box({0.24f, 0.1f, 0.34f}), shoes, {0.13f, 0.05f, 0.05f});
  Shape(e, "Torso", &body, engine::Mesh::Box({0.6f, 0.72f, 0.32f}), look.suit, {0, 1.22f, 0});
  Shape(e, "Shirt", &body, engine::Mesh::Box({0.2f, 0.5f, 0.02f}), engine::kWhite, {0, 1.3f, 0.165f});
  Shape(e, "Tie", &body, engine::Mesh::Box({0.08f, 0.42f, 0.02f}), look.tie, {0, 1.28f, 0.18f});
  Shape(e, "LeftArm", &body, engine::Mesh::Box({0.17f, 0.7f, 0.2f}), look.suit, {-0.39f, 1.2f, 0});
  Shape(e, "RightArm", &body, engine::Mesh::Box({0.17f, 0.7f, 0.2f}), look.suit, {0.39f, 1.2f, 0});
  Shape(e, "LeftHand", &body, engine::Mesh::Sphere(0.09f), look.skin, {-0.39f, 0.8f, 0});
  Shape(e, "RightHand", &body, engine::Mesh::Sphere(0.09f), look.skin, {0.39f, 0.8f, 0});
  Shape(e, "Head", &body, engine::Mesh::Sphere(0.19f), look.skin, {0, 1.8f, 0});
  Shape(e, "Hair", &body, engine::Mesh::Box({0.34f, 0.1f, 0.34f}), engine::Color::FromBytes(60, 48, 40),
        {0, 1.96f, -0.02f});
}

void BuildStage(MainMenuBuild& b) {
  engine::Engine& e = b.engine;
  engine::RenderWorld::Of(e).settings.skyColor = engine::Color::FromBytes(24, 30, 46);
  engine::RenderWorld::Of(e).settings.ambientColor = engine::Color::FromBytes(70, 72, 88);
  engine::GameObject* camera = e.CreateObject("Main Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition({0.0f, 1.55f, -6.0f});
  camera->transform().LookAt({0.0f, 1.15f, 0.0f});
  camera->AddComponent<engine::Camera>()->fieldOfView = 50.0f;
  b.menu->mainCamera = camera;

  engine::GameObject* sun = e.CreateObject("Key Light");
  sun->transform().SetEulerAngles({40.0f, -25.0f, 0.0f});
  sun->AddComponent<engine::Light>()->intensity = 0.85f;
  engine::GameObject* spot = e.CreateObject("Stage Light");
  spot->transform().SetPosition(kStage + engine::Vector3(-0.8f, 2.6f, -1.6f));
  auto* lamp = spot->AddComponent<engine::Light>();
  lamp->type = engine::LightType::Point;
  lamp->color = engine::Color::FromBytes(255, 214, 160);
  lamp->intensity = 1.6f;
  lamp->range = 6.0f;

  Shape(e, "Floor", nullptr, engine::Mesh::Plane(40, 40), engine::Color::FromBytes(46, 50, 64), {0, 0, 0});
  Shape(e, "Backdrop", nullptr, engine::Mesh::Box({30, 8, 0.4f}), engine::Color::FromBytes(38, 46, 82), {0, 4, 4});
  const engine::Color banners[] = {engine::Color::FromBytes(170, 40, 44), engine::kWhite,
                                   engine::Color::FromBytes(40, 70, 160)};
  for (int i = 0; i < 3; ++i) {
    Shape(e, "Banner", nullptr, engine::Mesh::Box({0.9f, 4.0f, 0.05f}), banners[i],
          {kStage.x - 1.2f + 1.2f * static_cast<float>(i), 3.6f, 3.7f});
  }
}

void BuildPoliticians(MainMenuBuild& b) {
  engine::Engine& e = b.engine;
  const Look looks[] = {{engine::Color::FromBytes(40, 52, 110), engine::Color::FromBytes(190, 30, 40),
                         engine::Color::FromBytes(236, 196, 164)},
                        {engine::Color::FromBytes(120, 30, 34), engine::Color::FromBytes(230, 190, 60),
                         engine::Color::FromBytes(150, 100, 70)},
                        {engine::Color::FromBytes(40, 96, 56), engine::Color::FromBytes(40, 60, 150),
                         engine::Color::FromBytes(224, 180, 140)},
                        {engine::Color::FromBytes(110, 96, 50), engine::Color::FromBytes(30, 30, 30),
                         engine::Color::FromBytes(200, 150, 110)}};
  for (size_t i = 0; i < kPoliticians.size(); ++i) {
    engine::GameObject* preview = e.CreateObject(std::string(kPoliticians[i].name));
    preview->transform().SetPosition(kStage);
    preview->transform().SetRotation(engine::math::Euler({0.0f, 200.0f, 0.0f}));
    Shape(e, "Plinth", &preview->transform(), engine::Mesh::Cylinder(0.75f, 0.3f),
          engine::Color::FromBytes(200, 196, 186), {0, 0.15f, 0});
    engine::GameObject* body = e.CreateObject("Body", &preview->transform());
    body->transform().SetLocalPosition({0, 0.3f, 0});
    BuildBody(e, body->transform(), looks[i]);
    engine::RotationTween::RotateForever(*body, {0.0f, 360.0f, 0.0f}, 12.0f);
    preview->SetActive(i == 0);
    b.menu->previewPoliticians.push_back(preview);
  }
}

void BuildChestRoom(MainMenuBuild& b) {
  engine::Engine& e = b.engine;
  engine::GameObject* room = e.CreateObject("ChestRoom");
  room->transform().SetPosition(kChestRoom);
  Shape(e, "ChestFloor", &room->transform(), engine::Mesh::Plane(12, 12), engine::Color::FromBytes(70, 52, 40),
        {0, 0, 0});
  Shape(e, "ChestWall", &room->transform(), engine::Mesh::Box({12, 6, 0.3f}), engine::Color::FromBytes(44, 36, 52),
        {0, 3, -3});
  engine::GameObject* lamp = e.CreateObject("ChestLight", &room->transform());
  lamp->transform().SetLocalPosition({0.8f, 2.2f, 1.6f});
  auto* light = lamp->AddComponent<engine::Light>();
  light->type = engine::LightType::Point;
  light->color = engine::Color::FromBytes(255, 220, 170);
  light->intensity = 2.0f;
  light->range = 7.0f;

  const engine::Color woods[] = {engine::Color::FromBytes(140, 84, 40), engine::Color::FromBytes(100, 60, 36),
                                 engine::Color::FromBytes(60, 110, 70), engine::Color::FromBytes(70, 90, 60)};
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* object = e.CreateObject(i < 2 ? "LeaderPointsChest" : "ExtraMoneyChest", &room->transform());
    object->transform().SetLocalRotation(engine::math::Euler({0.0f, 180.0f, 0.0f}));  // the lock faces the camera
    TreasureChest* chest = TreasureChest::Build(*object, woods[i]);
    (i < 2 ? b.menu->leaderPointsChests : b.menu->extraMoneyChests).push_back(chest);
    object->SetActive(false);
  }
  engine::GameObject* eye = e.CreateObject("ChestCamera");
  eye->transform().SetPosition(kChestRoom + engine::Vector3(0.0f, 1.5f, 2.6f));
  eye->transform().LookAt(kChestRoom + engine::Vector3(0.0f, 0.35f, 0.0f));
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->depth = 1.0f;
  camera->fieldOfView = 45.0f;
  b.menu->chestcamera = camera;
  eye->SetActive(false);

  engine::GameObject* sound = e.CreateObject("RewardSound");
  auto* source = sound->AddComponent<engine::AudioSource>();
  source->clip = engine::ClipSynth::Reward();
  source->playOnEnable = true;
  b.menu->rewardSound = sound;
  sound->SetActive(false);
}

}  // namespace

void MainMenuBuild::BuildWorld() {
  BuildStage(*this);
  BuildPoliticians(*this);
  BuildChestRoom(*this);
}

// The menu's 3D content: the stage on which the chosen politician turns on a
// plinth, and the chest room the daily bonus camera looks into.
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/RotationTween.h"
#include "engine/anim/WeaponClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "lobby/TreasureChest.h"
#include "rules/Politicians.h"
#include "scenery/AnimationsMenu.h"
#include "scenery/AnimatorSpeed.h"
#include "scenery/MainMenuBuild.h"
#include "scenery/PlayAnimation.h"
#include "ui/ButtonClickSound.h"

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

// A politician's body on the humanoid rig: a suit with a shirt and tie, hands, a
// head with hair and shoes, each part hung on its bone so the idle clip moves it.
void BuildBody(engine::Engine& e, engine::GameObject& body, const Look& look) {
  using Bone = engine::HumanoidRig::Bone;
  engine::HumanoidRig::Build(body);
  auto bone = [&body](Bone b) { return body.transform().Find(engine::HumanoidRig::Path(b)); };
  const engine::Color shoes = engine::Color::FromBytes(30, 28, 26);
  Shape(e, "Pelvis", bone(Bone::Hips), engine::Mesh::Box({0.38f, 0.22f, 0.24f}), look.suit, {0, 0.02f, 0});
  Shape(e, "Belly", bone(Bone::Spine1), engine::Mesh::Box({0.44f, 0.26f, 0.26f}), look.suit, {0, 0.1f, 0});
  Shape(e, "Torso", bone(Bone::Spine2), engine::Mesh::Box({0.5f, 0.32f, 0.28f}), look.suit, {0, 0.12f, 0});
  Shape(e, "Shirt", bone(Bone::Spine2), engine::Mesh::Box({0.18f, 0.3f, 0.02f}), engine::kWhite, {0, 0.12f, 0.145f});
  Shape(e, "Tie", bone(Bone::Spine2), engine::Mesh::Box({0.07f, 0.28f, 0.02f}), look.tie, {0, 0.1f, 0.16f});
  Shape(e, "Neck", bone(Bone::Neck), engine::Mesh::Cylinder(0.06f, 0.1f), look.skin, {0, 0.04f, 0});
  Shape(e, "Head", bone(Bone::Head), engine::Mesh::Sphere(0.14f), look.skin, {0, 0.11f, 0});
  Shape(e, "Hair", bone(Bone::Head), engine::Mesh::Box({0.27f, 0.08f, 0.27f}), engine::Color::FromBytes(60, 48, 40),
        {0, 0.23f, -0.01f});
  for (Bone b : {Bone::LeftUpperArm, Bone::RightUpperArm}) {
    Shape(e, "UpperArm", bone(b), engine::Mesh::Box({0.15f, 0.32f, 0.17f}), look.suit, {0, -0.14f, 0});
  }
  for (Bone b : {Bone::LeftForearm, Bone::RightForearm}) {
    Shape(e, "Forearm", bone(b), engine::Mesh::Box({0.13f, 0.3f, 0.15f}), look.suit, {0, -0.13f, 0});
  }
  for (Bone b : {Bone::LeftHand, Bone::RightHand}) {
    Shape(e, "Hand", bone(b), engine::Mesh::Sphere(0.07f), look.skin, {0, -0.04f, 0});
  }
  for (Bone b : {Bone::LeftThigh, Bone::RightThigh}) {
    Shape(e, "Thigh", bone(b), engine::Mesh::Box({0.19f, 0.48f, 0.21f}), look.suit, {0, -0.22f, 0});
  }
  for (Bone b : {Bone::LeftShin, Bone::RightShin}) {
    Shape(e, "Shin", bone(b), engine::Mesh::Box({0.17f, 0.48f, 0.19f}), look.suit, {0, -0.22f, 0});
  }
  for (Bone b : {Bone::LeftFoot, Bone::RightFoot}) {
    Shape(e, "Shoe", bone(b), engine::Mesh::Box({0.12f, 0.08f, 0.28f}), shoes, {0, -0.02f, 0.06f});
  }
}

// The idle controller every figure of the stage shares: the standing sway and,
// for a figure with a rifle, the rifle held at the chest on the upper body.
engine::AnimatorControllerPtr IdleController(bool holdsRifle) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState(0, "Stand", engine::HumanoidClips::Stand());
  if (holdsRifle) {
    const int upper = controller->AddLayer("Upper Body", 1.0f, engine::HumanoidRig::UpperBodyMask());
    controller->AddState(upper, "HoldRifle", engine::HumanoidClips::HoldIdle(engine::HumanoidClips::Hold::Rifle));
  }
  return controller;
}

// Shows its target for a moment every period: the guard's practice shot.
class MuzzleFlashTimer : public engine::Component {
 public:
  engine::Handle<engine::GameObject> flash;
  float period = 2.5f;
  float shown = 0.08f;

  void Update() override {
    if (!flash) return;
    elapsed_ += time().deltaTime();
    if (elapsed_ >= period) elapsed_ -= period;
    const bool on = elapsed_ < shown;
    if (flash->activeSelf() != on) flash->SetActive(on);
  }

 private:
  float elapsed_ = 0.0f;
};

// A guard idling beside the stage with a rifle in its hands. The rifle's legacy
// clip player holds a short recoil clip; the muzzle flash carries PlayAnimation,
// so each time the flash is enabled the recoil plays from its start. A menu-only
// rifle is used rather than the first-person weapon's flash: the match's weapons
// play their fire clip from the firing code, and the menu has no firing code.
void BuildGuard(MainMenuBuild& b) {
  engine::Engine& e = b.engine;
  const Look look{engine::Color::FromBytes(52, 58, 44), engine::Color::FromBytes(52, 58, 44),
                  engine::Color::FromBytes(214, 170, 130)};
  engine::GameObject* guard = e.CreateObject("StageGuard");
  guard->transform().SetPosition(kStage + engine::Vector3(1.25f, 0.0f, 0.9f));
  guard->transform().SetRotation(engine::math::Euler({0.0f, 215.0f, 0.0f}));
  BuildBody(e, *guard, look);
  // Rest pose as the match's soldiers take it: both arms reach forward to the rifle.
  using Bone = engine::HumanoidRig::Bone;
  auto bone = [guard](Bone which) { return guard->transform().Find(engine::HumanoidRig::Path(which)); };
  bone(Bone::RightUpperArm)->SetLocalEulerAngles({-75.0f, 0.0f, 0.0f});
  bone(Bone::RightForearm)->SetLocalEulerAngles({-10.0f, 0.0f, 0.0f});
  bone(Bone::LeftUpperArm)->SetLocalEulerAngles({-70.0f, 25.0f, 0.0f});
  bone(Bone::LeftForearm)->SetLocalEulerAngles({-15.0f, 0.0f, 0.0f});
  guard->AddComponent<engine::Animator>()->SetController(IdleController(true));
  guard->AddComponent<AnimatorSpeed>();

  engine::GameObject* rifle = e.CreateObject("Rifle", bone(Bone::RightHand));
  rifle->transform().SetLocalPosition({0.0f, -0.06f, 0.0f});
  rifle->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  engine::GameObject* model = e.CreateObject("Model", &rifle->transform());
  const engine::Color metal = engine::Color::FromBytes(40, 42, 46);
  Shape(e, "Receiver", &model->transform(), engine::Mesh::Box({0.07f, 0.12f, 0.42f}), metal, {0, 0, 0.05f});
  Shape(e, "Barrel", &model->transform(), engine::Mesh::Box({0.03f, 0.03f, 0.36f}), metal, {0, 0.02f, 0.44f});
  Shape(e, "Stock", &model->transform(), engine::Mesh::Box({0.06f, 0.12f, 0.24f}), engine::Color::FromBytes(96, 64, 40),
        {0, -0.02f, -0.26f});
  auto* player = rifle->AddComponent<engine::Animation>();
  player->playAutomatically = false;
  engine::AnimationClipPtr fire = engine::WeaponClips::Fire("Model", 0.05f, 6.0f);
  player->AddClip(fire, "fire");
  engine::GameObject* flash = Shape(e, "MuzzleFlash", &model->transform(), engine::Mesh::Sphere(0.06f),
                                    engine::Color::FromBytes(255, 210, 110), {0, 0.02f, 0.66f});
  auto* shot = flash->AddComponent<PlayAnimation>();
  shot->weaponAnimationComponent = player;
  shot->fire = fire;
  flash->SetActive(false);
  rifle->AddComponent<MuzzleFlashTimer>()->flash = flash;
}

void BuildStage(MainMenuBuild& b) {
  engine::Engine& e = b.engine;
  // A map's mood does not follow the player back to the menu; the quality level does.
  engine::RenderSettings& settings = engine::RenderWorld::Of(e).settings;
  const engine::RenderQuality quality = settings.quality;
  settings = {};
  settings.quality = quality;
  settings.skyColor = engine::Color::FromBytes(24, 30, 46);
  settings.ambientColor = engine::Color::FromBytes(70, 72, 88);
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
    BuildBody(e, *body, looks[i]);
    body->AddComponent<engine::Animator>()->SetController(IdleController(false));
    body->AddComponent<AnimationsMenu>();  // the previews idle out of step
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

  engine::GameObject* music = e.CreateObject("MenuMusic");
  auto* player = music->AddComponent<engine::AudioSource>();
  player->clip = engine::ClipSynth::MenuMusic();
  player->bus = engine::AudioBus::Music;
  player->loop = true;
  player->playOnEnable = true;
  AddButtonClickSound(e);
}

}  // namespace

void MainMenuBuild::BuildWorld() {
  BuildStage(*this);
  BuildPoliticians(*this);
  BuildGuard(*this);
  BuildChestRoom(*this);
}

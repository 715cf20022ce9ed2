// Soldier template builder.
#include "match/SoldierTemplate.h"

#include <string>

#include "engine/anim/HumanoidRig.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "net/client/NetView.h"
#include "player/FPSControllerSetup.h"
#include "player/FPSMouseLook.h"
#include "player/PlayerNetwork.h"
#include "player/SoldierAnimationSetup.h"
#include "rules/GameSettings.h"
#include "rules/WeaponCatalogue.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponLoadout.h"

namespace {

using engine::HumanoidRig;
using engine::Vector3;
using Bone = HumanoidRig::Bone;

const engine::Color kBoots{0.12f, 0.1f, 0.08f, 1.0f};

engine::Color Darker(const engine::Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

engine::Handle<engine::Collider> AddHitZone(engine::Engine& engine, engine::GameObject& root, const char* name,
                                            const Vector3& centre, float radius, float height) {
  engine::GameObject* zone = engine.CreateObject(name, &root.transform());
  zone->transform().SetLocalPosition(centre);
  auto* capsule = zone->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(radius);
  capsule->SetHeight(height);
  capsule->SetIsTrigger(true);  // never in the movement's way; a hit zone once set up
  return capsule;
}

void AddHitZones(engine::Engine& engine, engine::GameObject& root, PlayerNetwork& soldier) {
  soldier.headHitBoxes = {AddHitZone(engine, root, "Head", {0.0f, 1.75f, 0.0f}, 0.15f, 0.3f)};
  soldier.torsoHitBoxes = {AddHitZone(engine, root, "Torso", {0.0f, 1.25f, 0.0f}, 0.28f, 0.7f)};
  soldier.limbsHitBoxes = {AddHitZone(engine, root, "Legs", {0.0f, 0.45f, 0.0f}, 0.25f, 0.9f)};
}

engine::MeshRenderer* Limb(engine::Engine& engine, engine::Transform& bone, std::shared_ptr<engine::Mesh> mesh,
                           const engine::Color& color, const Vector3& position, const char* name) {
  engine::GameObject* part = engine.CreateObject(name, &bone);
  part->transform().SetLocalPosition(position);
  return part->AddComponent<engine::MeshRenderer>(std::move(mesh), engine::Material::Create(color, name));
}

// The body other players see, on the humanoid rig, holding its weapons forward.
void BuildBody(engine::Engine& engine, engine::GameObject& model, PlayerNetwork& soldier, const SoldierLook& look) {
  HumanoidRig::Build(model);
  auto bone = [&model](Bone b) -> engine::Transform& { return *model.transform().Find(HumanoidRig::Path(b)); };
  auto suit = [&](Bone b, std::shared_ptr<engine::Mesh> mesh, const Vector3& at, const char* name) {
    soldier.soldierBodies.push_back(Limb(engine, bone(b), std::move(mesh), look.suit, at, name));
  };
  suit(Bone::Hips, engine::Mesh::Box({0.34f, 0.2f, 0.2f}), {0.0f, 0.02f, 0.0f}, "Pelvis");
  suit(Bone::Spine1, engine::Mesh::Box({0.38f, 0.24f, 0.22f}), {0.0f, 0.1f, 0.0f}, "Belly");
  suit(Bone::Spine2, engine::Mesh::Box({0.44f, 0.3f, 0.25f}), {0.0f, 0.12f, 0.0f}, "Chest");
  Limb(engine, bone(Bone::Neck), engine::Mesh::Cylinder(0.06f, 0.1f, 10), look.skin, {0.0f, 0.04f, 0.0f}, "NeckSkin");
  Limb(engine, bone(Bone::Head), engine::Mesh::Sphere(0.12f, 16), look.skin, {0.0f, 0.1f, 0.0f}, "Face");
  Limb(engine, bone(Bone::Head), engine::Mesh::Box({0.25f, 0.07f, 0.25f}), look.hair, {0.0f, 0.2f, -0.01f}, "Hair");
  for (Bone upper : {Bone::LeftUpperArm, Bone::RightUpperArm}) {
    suit(upper, engine::Mesh::Capsule(0.06f, 0.3f, 10), {0.0f, -0.14f, 0.0f}, "UpperArm");
  }
  for (Bone fore : {Bone::LeftForearm, Bone::RightForearm}) {
    suit(fore, engine::Mesh::Capsule(0.055f, 0.28f, 10), {0.0f, -0.13f, 0.0f}, "Forearm");
  }
  for (Bone hand : {Bone::LeftHand, Bone::RightHand}) {
    Limb(engine, bone(hand), engine::Mesh::Box({0.07f, 0.09f, 0.05f}), look.skin, {0.0f, -0.04f, 0.0f}, "Hand");
  }
  for (Bone thigh : {Bone::LeftThigh, Bone::RightThigh}) {
    suit(thigh, engine::Mesh::Capsule(0.08f, 0.46f, 10), {0.0f, -0.22f, 0.0f}, "Thigh");
  }
  for (Bone shin : {Bone::LeftShin, Bone::RightShin}) {
    suit(shin, engine::Mesh::Capsule(0.07f, 0.46f, 10), {0.0f, -0.22f, 0.0f}, "Shin");
  }
  for (Bone foot : {Bone::LeftFoot, Bone::RightFoot}) {
    Limb(engine, bone(foot), engine::Mesh::Box({0.1f, 0.07f, 0.24f}), kBoots, {0.0f, -0.02f, 0.06f}, "Boot");
  }
  // Rest pose: both arms reach forward to hold the weapon at the chest.
  bone(Bone::RightUpperArm).SetLocalEulerAngles({-75.0f, 0.0f, 0.0f});
  bone(Bone::RightForearm).SetLocalEulerAngles({-10.0f, 0.0f, 0.0f});
  bone(Bone::LeftUpperArm).SetLocalEulerAngles({-70.0f, 25.0f, 0.0f});
  bone(Bone::LeftForearm).SetLocalEulerAngles({-15.0f, 0.0f, 0.0f});
}

// The weapon holder in front of the first-person camera, with the hands.
engine::GameObject* BuildFirstPersonView(engine::Engine& engine, engine::Transform& camera, PlayerNetwork& soldier,
                                         const SoldierLook& look) {
  engine::GameObject* view = engine.CreateObject("FirstPersonView", &camera);
  auto hands = engine::Material::Create(look.suit, "FirstPersonHands");
  soldier.fpsHandMaterial = hands;
  for (float x : {0.14f, 0.26f}) {
    engine::GameObject* sleeve = engine.CreateObject("Sleeve", &view->transform());
    sleeve->transform().SetLocalPosition({x, -0.3f, 0.3f});
    sleeve->transform().SetLocalEulerAngles({70.0f, 0.0f, 0.0f});
    sleeve->AddComponent<engine::MeshRenderer>(engine::Mesh::Capsule(0.045f, 0.35f, 10), hands);
  }
  return view;
}

engine::Text* AddLabelText(engine::Engine& engine, engine::Transform& parent, const char* name, const Vector3& at,
                           int fontSize, const engine::Color& color) {
  engine::GameObject* object = engine.CreateObject(name, &parent);
  engine::RectTransform& rect = engine::RectTransform::Of(*object);
  rect.SetSize({320.0f, 30.0f});
  object->transform().SetLocalPosition(at);
  auto* text = object->AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->color = color;
  text->alignment = engine::TextAnchor::MiddleCenter;
  return text;
}

// The floating label over the head: the player's nickname (the politician's name
// until the owner is known), the politician under it, and the title badge above.
void BuildLabel(engine::Engine& engine, engine::GameObject& root, PlayerNetwork& soldier,
                const Politician& politician) {
  engine::GameObject* label = engine.CreateObject("NameLabel", &root.transform());
  engine::RectTransform::Of(*label).SetSize({320.0f, 60.0f});
  soldier.nameLabelTransform = label;
  soldier.nameLabelShadow =
      AddLabelText(engine, label->transform(), "Shadow", {1.5f, -1.5f, 0.0f}, 18, {0, 0, 0, 0.8f});
  soldier.nameLabel = AddLabelText(engine, label->transform(), "Name", {0.0f, 0.0f, 0.0f}, 18, engine::kWhite);
  soldier.nameLabel->text = soldier.nameLabelShadow->text = std::string(politician.name);
  soldier.politicianLabel =
      AddLabelText(engine, label->transform(), "Politician", {0.0f, -18.0f, 0.0f}, 13, {0.85f, 0.87f, 0.9f, 1.0f});
  soldier.politicianLabel->text = std::string(politician.name);
  engine::GameObject* badge = engine.CreateObject("TitleBadge", &label->transform());
  engine::RectTransform::Of(*badge).SetSize({320.0f, 30.0f});
  badge->transform().SetLocalPosition({0.0f, 24.0f, 0.0f});
  soldier.charTitleHolder = badge;
  soldier.charTitleText2 = AddLabelText(engine, badge->transform(), "Shadow", {1.5f, -1.5f, 0.0f}, 16, {0, 0, 0, 0.8f});
  soldier.charTitleText1 =
      AddLabelText(engine, badge->transform(), "Title", {0.0f, 0.0f, 0.0f}, 16, GameSettings::HUDColor);
  badge->SetActive(false);
}

// Heard from where the soldier stands: full up close, gone at `maxDistance`, panned
// to its side of the listener. The owner's own sounds sit at its ears, so they
// stay centred and full.
engine::AudioSource* AddSpatialSource(engine::GameObject& object, float maxDistance) {
  auto* source = object.AddComponent<engine::AudioSource>();
  source->spatialBlend = 1.0f;
  source->minDistance = 2.0f;
  source->maxDistance = maxDistance;
  return source;
}

void AddSounds(engine::Engine& engine, engine::GameObject& root, PlayerNetwork& soldier, size_t politicianIndex) {
  engine::GameObject* sounds = engine.CreateObject("Sounds", &root.transform());
  sounds->transform().SetLocalPosition({0.0f, 1.6f, 0.0f});
  soldier.playerAudio = AddSpatialSource(*sounds, 40.0f);
  soldier.walkingAudio = AddSpatialSource(*sounds, 30.0f);
  soldier.JumpAudio = AddSpatialSource(*sounds, 30.0f);
  soldier.JumpAudio->clip = engine::ClipSynth::Jump();
  soldier.landAudio = AddSpatialSource(*sounds, 30.0f);
  soldier.landAudio->clip = engine::ClipSynth::Land();
  soldier.talkAudio = AddSpatialSource(*sounds, 50.0f);
  soldier.hitSound = engine::ClipSynth::Hit();
  for (int i = 0; i < 4; ++i) {
    soldier.walkingSounds.push_back(engine::ClipSynth::Footstep(i));
    soldier.ladderSounds.push_back(engine::ClipSynth::LadderStep(i));
  }
  // Each politician shouts two of the four taunts.
  soldier.talkingSounds = {engine::ClipSynth::Taunt(static_cast<int>(politicianIndex % 4)),
                           engine::ClipSynth::Taunt(static_cast<int>((politicianIndex + 1) % 4))};
}

size_t IndexOf(const Politician& politician) {
  for (size_t i = 0; i < kPoliticians.size(); ++i) {
    if (kPoliticians[i].templateName == politician.templateName) return i;
  }
  return 0;
}

}  // namespace

engine::GameObject* BuildSoldier(engine::Engine& engine, const Politician& politician, const SoldierLook& look) {
  engine::GameObject* root = engine.CreateObject(std::string(politician.templateName));
  root->tag = "Player";
  auto* controller = root->AddComponent<engine::CharacterController>();
  controller->SetHeight(2.0f);
  controller->SetRadius(0.4f);
  controller->SetCenter({0.0f, 1.0f, 0.0f});
  auto* view = root->AddComponent<net::NetView>();
  auto* soldier = root->AddComponent<PlayerNetwork>();
  view->SetObserved(soldier);
  view->synchronization = net::ViewSynchronization::Unreliable;
  root->AddComponent<FPSMouseLook>()->axes = FPSMouseLook::RotationAxes::MouseX;
  auto* weapons = root->AddComponent<PlayerWeapons>();
  soldier->playerWeapons = weapons;
  AddHitZones(engine, *root, *soldier);

  engine::GameObject* model = engine.CreateObject("Model", &root->transform());
  soldier->thirdPersonModel = model;
  BuildBody(engine, *model, *soldier, look);
  // Another player's shots and reloads carry far.
  weapons->thirdPersonAudioSource = AddSpatialSource(*model, 160.0f);
  soldier->teamALook = engine::Material::Create(Darker(GameSettings::teamAColor, 0.75f), "TeamALook");
  soldier->teamBLook = engine::Material::Create(Darker(GameSettings::teamBColor, 0.75f), "TeamBLook");

  engine::GameObject* eyes = engine.CreateObject("PlayerCamera", &root->transform());
  eyes->tag = "MainCamera";
  eyes->transform().SetLocalPosition({0.0f, 1.7f, 0.0f});
  auto* camera = eyes->AddComponent<engine::Camera>();
  camera->depth = 1.0f;
  camera->nearClipPlane = 0.05f;  // the weapon in the hands is closer than the scenery's near plane
  // The owner hears the match from its eyes; a copy's eyes are switched off with its first-person view.
  eyes->AddComponent<engine::AudioListener>();
  eyes->AddComponent<FPSMouseLook>()->axes = FPSMouseLook::RotationAxes::MouseY;
  weapons->playerCamera = eyes;
  engine::GameObject* firstPerson = BuildFirstPersonView(engine, eyes->transform(), *soldier, look);
  // The whole rig goes with the first-person view: hiding it at death hands the
  // screen to the death camera.
  soldier->firstPersonView = eyes;
  AddFirstPersonMovement(*root, firstPerson->transform(), eyes->transform());
  // What the body holds is the inventory's to say; the soldier tells it at its start.
  soldier->soldierAnimation = AddSoldierAnimation(*model, eyes->transform(), {});
  weapons->firstPersonAudioSource = firstPerson->AddComponent<engine::AudioSource>();
  engine::Transform& hand = *model->transform().Find(HumanoidRig::Path(Bone::RightHand));
  WeaponLoadout::Arm(engine, *weapons, firstPerson->transform(), hand, WeaponCatalogue::Shipped());

  AddSounds(engine, *root, *soldier, IndexOf(politician));
  BuildLabel(engine, *root, *soldier, politician);
  return root;
}

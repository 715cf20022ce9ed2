// Networked soldier: identity, the start step, the team look, the name label and
// the title badge.
#include "player/PlayerNetwork.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/client/NetClient.h"
#include "net/client/NetPlayer.h"
#include "net/client/NetView.h"
#include "player/FPSController.h"
#include "player/FPSMouseLook.h"
#include "player/SoldierAnimation.h"
#include "profile/GameController.h"
#include "rules/GameMode.h"
#include "rules/GameSettings.h"
#include "rules/MatchKeys.h"
#include "rules/MatchView.h"
#include "weapons/HitBox.h"
#include "weapons/PlayerWeapons.h"

namespace {
net::NetView* ViewOf(const PlayerNetwork& soldier) { return soldier.gameObject().GetComponent<net::NetView>(); }
constexpr float kLabelHeight = 2.6f;
constexpr float kLabelDistanceScale = 50.0f;
constexpr float kLabelHeadHeight = 1.7f;  // the point the viewer must see for the label to show
}  // namespace

// The scene's main camera; without one (a spectator's welcome camera is not
// tagged), the frontmost camera that draws.
static engine::Camera* ViewingCamera(engine::Engine& engine) {
  if (engine::Camera* main = engine::Camera::Main(engine); main != nullptr && main->isActiveAndEnabled()) return main;
  engine::Camera* frontmost = nullptr;
  for (engine::Camera* camera : engine::RenderWorld::Of(engine).cameras()) {
    if (camera->isActiveAndEnabled() && (frontmost == nullptr || camera->depth > frontmost->depth)) frontmost = camera;
  }
  return frontmost;
}

// The match of this soldier's own engine: the right one when a test runs several
// clients at once.
static MatchView* MatchOf(const PlayerNetwork& soldier) { return MatchView::Of(soldier.engine()); }

int PlayerNetwork::playerID() const {
  const net::NetView* view = ViewOf(*this);
  return view != nullptr ? view->ownerActorNr() : 0;
}

net::NetPlayer* PlayerNetwork::owner() const {
  const net::NetView* view = ViewOf(*this);
  return view != nullptr ? view->owner() : nullptr;
}

int PlayerNetwork::Team() const {
  const net::NetPlayer* member = owner();
  return member != nullptr ? member->customProperties().GetInt(keys::kTeam).value_or(0) : 0;
}

bool PlayerNetwork::isMine() const {
  const net::NetView* view = ViewOf(*this);
  return view != nullptr && view->isMine();
}

engine::Transform* PlayerNetwork::SoundTransform() {
  engine::Transform* sounds = transform().Find("Sounds");
  return sounds != nullptr ? sounds : &transform();
}

void PlayerNetwork::SetPrimaryWeapon(int index) {
  PlayerWeapons* weapons = playerWeapons.Get();
  if (weapons == nullptr) return;
  weapons->selectedPrimary = index;
  // Already holding a primary weapon: take the new one at once.
  const WeaponSet* held = weapons->CurrentWeaponSet();
  for (const WeaponSetPtr& record : weapons->primaryWeapons) {
    if (record.get() == held) return weapons->GetWeaponToSelect(1);
  }
}

int PlayerNetwork::primaryWeaponIndex() const { return playerWeapons ? playerWeapons->selectedPrimary : 0; }

void PlayerNetwork::Awake() {
  if (net::NetView* view = ViewOf(*this)) RegisterCalls(*view);
}

void PlayerNetwork::Start() {
  net::NetView* view = ViewOf(*this);
  if (view != nullptr) view->synchronization = net::ViewSynchronization::Unreliable;
  const bool mine = isMine();
  StartWiring(mine);
  if (mine) {
    StartAsLocal();
  } else {
    StartAsRemote();
  }
  net::NetClient* client = net::NetClient::Of(engine());
  net::NetPlayer* member = owner();
  if (client != nullptr && client->isMasterClient() && member != nullptr) {
    const bool doubled = member->customProperties().GetBool(keys::kAdRewardHp).value_or(false);
    member->SetCustomProperties({{keys::kPlayerHP, doubled ? 200 : 100}});
  }
  playerTeam = Team();
  ApplyTeamLook();
  startDone_ = true;
}

void PlayerNetwork::StartWiring(bool mine) {
  localMouseLook = gameObject().GetComponent<FPSMouseLook>();
  fpsController = gameObject().GetComponent<FPSController>();
  if (FPSController* movement = fpsController.Get()) {
    movement->pn = this;
    if (!movement->applyDamage)
      movement->applyDamage = [this](const std::array<int, 3>& values) { ApplyDamage(values); };
    if (!movement->isKilled) movement->isKilled = [this] { return playerKilled; };
  }
  if (!soldierAnimation) soldierAnimation = gameObject().GetComponentInChildren<SoldierAnimation>(true);
  if (PlayerWeapons* weapons = playerWeapons.Get()) {
    weapons->QuickSetup(mine);
    WireWeapons(*weapons);
  }
  if (const net::NetPlayer* member = owner()) gameObject().name = member->nickname();
  playerKilled = false;
  // The movement capsule must not stop the soldier's own shots nor anyone's.
  gameObject().layer = engine::LayerMask::kIgnoreRaycastLayer;
}

void PlayerNetwork::StartAsLocal() {
  if (firstPersonView) firstPersonView->SetActive(true);
  if (thirdPersonModel) thirdPersonModel->SetActive(false);
  if (playerWeapons && playerWeapons->playerCamera) {
    cameraMouseLook = playerWeapons->playerCamera->GetComponent<FPSMouseLook>();
  }
  if (nameLabelTransform) nameLabelTransform->SetActive(false);
  if (charTitleHolder) charTitleHolder->SetActive(false);
  gameObject().tag = "Player";
  // A soldier's own zones never take its own shots: they stay out of every query.
  for (const auto* zones : {&headHitBoxes, &torsoHitBoxes, &limbsHitBoxes}) {
    for (const auto& zone : *zones) {
      if (zone) zone->gameObject().layer = engine::LayerMask::kIgnoreRaycastLayer;
    }
  }
}

void PlayerNetwork::StartAsRemote() {
  if (localMouseLook) localMouseLook->SetEnabled(false);
  if (fpsController) fpsController->SetEnabled(false);
  if (playerWeapons) playerWeapons->SetEnabled(false);
  // The owner's eyes: other clients only aim them at the streamed aim point.
  if (engine::GameObject* eyes = playerWeapons ? playerWeapons->playerCamera.Get() : nullptr) {
    if (auto* camera = eyes->GetComponent<engine::Camera>()) camera->SetEnabled(false);
    if (auto* look = eyes->GetComponent<FPSMouseLook>()) look->SetEnabled(false);
  }
  if (firstPersonView) firstPersonView->SetActive(false);
  if (thirdPersonModel) thirdPersonModel->SetActive(true);
  SetUpBodyAnimation();
  SetupBoxes(headHitBoxes, static_cast<int>(HitBox::BodyPart::Head));
  SetupBoxes(torsoHitBoxes, static_cast<int>(HitBox::BodyPart::Torso));
  SetupBoxes(limbsHitBoxes, static_cast<int>(HitBox::BodyPart::Limbs));
  ShowTitleBadge();
  // Who is who: the player's nickname over the politician they play.
  if (const net::NetPlayer* member = owner()) {
    for (const auto& text : {nameLabel, nameLabelShadow}) {
      if (text) text->text = member->nickname();
    }
  }
  // The label is drawn by a screen canvas of its own, which must be a root object.
  if (nameLabelTransform && nameLabelTransform->transform().parent() != nullptr) {
    engine::GameObject* canvas = engine().CreateObject("NameLabel " + gameObject().name);
    canvas->AddComponent<engine::Canvas>()->referenceResolution = {1280.0f, 720.0f};
    nameLabelTransform->transform().SetParent(&canvas->transform(), false);
    labelCanvas_ = canvas;
  }
  if (MatchView* match = MatchOf(*this)) match->AddRemoteSoldier(gameObject());
}

// The body shows what the inventory holds, in its pose, aimed along the owner's eyes.
void PlayerNetwork::SetUpBodyAnimation() {
  SoldierAnimation* body = soldierAnimation.Get();
  PlayerWeapons* weapons = playerWeapons.Get();
  if (body == nullptr) return;
  body->playerNetwork = this;
  if (weapons != nullptr) {
    engine::Handle<PlayerWeapons> inventory = weapons;
    body->heldWeapon = [inventory]() -> SoldierAnimation::HeldWeapon {
      const WeaponSet* held = inventory ? inventory->CurrentWeaponSet() : nullptr;
      if (held == nullptr) return {};
      const int pose = held->fireType == FireType::Pistol ? 1 : held->fireType == FireType::Knife ? 2 : 0;
      return {held, pose};
    };
    if (weapons->playerCamera) body->playerCamera = &weapons->playerCamera->transform();
  }
  body->Setup();
}

void PlayerNetwork::ShowTitleBadge() {
  if (!charTitleHolder) return;
  const net::NetPlayer* member = owner();
  const int title = member != nullptr ? member->customProperties().GetInt(keys::kTitleNr).value_or(-1) : -1;
  const auto& names = GameController::titlesName;
  if (title < 0 || title >= static_cast<int>(names.size())) {
    charTitleHolder->SetActive(false);
    return;
  }
  charTitleHolder->SetActive(true);
  for (const auto& text : {charTitleText1, charTitleText2}) {
    if (text) text->text = std::string(names[static_cast<size_t>(title)]);
  }
}

void PlayerNetwork::ApplyTeamLook() {
  if (playerTeam != 1 && playerTeam != 2) return;  // team 0 keeps the template's look
  if (nameLabel) nameLabel->color = playerTeam == 1 ? GameSettings::teamAColor : GameSettings::teamBColor;
  const std::shared_ptr<engine::Material>& look = playerTeam == 1 ? teamALook : teamBLook;
  if (!look) return;
  for (const auto& body : soldierBodies) {
    if (body) body->material = look;
  }
  if (!isMine() || !fpsHandMaterial || soldierBodies.empty() || !soldierBodies.front()) return;
  // The first-person hands wear the team's look too.
  const engine::Material& worn = *soldierBodies.front()->material;
  fpsHandMaterial->mainTexture = worn.mainTexture;
  fpsHandMaterial->normalMap = worn.normalMap;
  if (worn.hasColor) fpsHandMaterial->color = worn.color;
}

void PlayerNetwork::UpdateNameLabel() {
  if (!nameLabelTransform) return;
  const MatchView* match = MatchOf(*this);
  const int ourTeam = match != nullptr ? match->localTeam() : GameSettings::ourTeam;
  const std::string mode = match != nullptr ? match->gameMode() : GameSettings::currentGameMode;
  const bool teammate = playerTeam == ourTeam && mode != GameMode::kFreeForAll;
  const bool shown = !playerKilled && (teammate || ourTeam == 0);
  if (nameLabelTransform->activeSelf() != shown) nameLabelTransform->SetActive(shown);
  if (!shown) return;
  engine::Camera* camera = mainCamera.Get();
  if (camera == nullptr || !camera->isActiveAndEnabled()) {
    mainCamera = ViewingCamera(engine());  // used from the next frame on
    return;
  }
  const engine::Vector3 root = transform().position();
  // A wall between the viewer and the head hides the label: a ray through the map's
  // physics (the hit zones are triggers and the soldiers' capsules stay out of
  // queries, so only the map stops it).
  const engine::Vector3 eye = camera->transform().position();
  const engine::Vector3 head{root.x, root.y + kLabelHeadHeight, root.z};
  const engine::Vector3 toHead = head - eye;
  const bool hidden = engine::PhysicsWorld::Of(engine())
                          .Raycast(eye, toHead, engine::math::Magnitude(toHead),
                                   engine::LayerMask::kDefaultRaycastLayers, engine::QueryTriggers::Ignore)
                          .has_value();
  labelBehindWall = hidden;
  if (hidden) {
    screenPos = engine::Vector3(-350.0f, -350.0f, 0.0f);
    engine::RectTransform::Of(*nameLabelTransform).SetAnchor({-1.0f, -1.0f});
    return;
  }
  offset = engine::math::Distance(eye, root) / kLabelDistanceScale;
  const engine::Vector3 viewport = camera->WorldToViewportPoint({root.x, root.y + kLabelHeight + offset, root.z});
  screenPos =
      viewport.z > 0.0f ? engine::Vector3(viewport.x, viewport.y, 0.0f) : engine::Vector3(-350.0f, -350.0f, 0.0f);
  // The label's anchor is the viewport point: (x, y) from the bottom-left.
  engine::RectTransform& rect = engine::RectTransform::Of(*nameLabelTransform);
  rect.SetAnchor({screenPos.x, screenPos.y});
  rect.SetAnchoredPosition({0.0f, 0.0f});
  nameLabelTransform->transform().SetRotation(engine::math::kIdentity);
}

void PlayerNetwork::Update() {
  if (!isMine()) {
    PlayBackPosition();
    PlayBackAimAndActions();
    UpdateNameLabel();
  } else {
    RecordOwnTrail();
  }
  UpdateFootsteps();
}

void PlayerNetwork::OnDestroy() {
  weaponEvents_.clear();
  hitZoneEvents_.clear();
  if (labelCanvas_) engine().Destroy(labelCanvas_.Get());
  if (MatchView* match = MatchOf(*this)) match->RemoveRemoteSoldier(gameObject());
}

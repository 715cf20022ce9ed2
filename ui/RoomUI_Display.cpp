// RoomUI, display half: builds the crosshair, hit markers, red flash and scope,
// and mirrors the match controller onto the heads-up display every frame.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/RoomController.h"
#include "net/client/NetClient.h"
#include "player/PlayerNetwork.h"
#include "rules/GameSettings.h"
#include "ui/HudTexts.h"
#include "ui/RoomUI.h"
#include "ui/ScopeSprites.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponSet.h"

using engine::Vector2;

namespace {
// Each bar and marker points away from the centre: top, bottom, left, right.
constexpr float kBarAngles[4] = {0.0f, 180.0f, 90.0f, -90.0f};
const Vector2 kDirections[4] = {{0.0f, 1.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}};
constexpr float kHitDetectorDistance = 156.0f - 24.0f;  // the arc's rim lies 156 pixels out
const engine::Color kOutline{0.0f, 0.0f, 0.0f, 0.85f};
// The hit marker's strokes point out along the diagonals, from this far from the centre.
constexpr float kHitMarkerAngles[4] = {45.0f, -45.0f, 135.0f, -135.0f};
constexpr float kHitMarkerInner = 6.0f;
struct HitMarkerLook {
  engine::Color color;
  float length;  // pixels
  float seconds;
};
HitMarkerLook LookOf(HitMarker marker) {
  switch (marker) {
    case HitMarker::Head: return {{1.0f, 0.78f, 0.1f, 1.0f}, 11.0f, 0.3f};
    case HitMarker::Kill: return {{1.0f, 0.16f, 0.1f, 1.0f}, 13.0f, 0.5f};
    case HitMarker::Body: break;
  }
  return {engine::kWhite, 8.0f, 0.22f};
}

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void SetLayerBelow(engine::Transform& root, int layer) {
  root.gameObject().layer = layer;
  for (engine::Transform* child : root.children()) SetLayerBelow(*child, layer);
}

void PlaceAt(engine::Component& component, Vector2 screen) {
  component.transform().SetPosition({screen.x, screen.y, 0.0f});
}
}  // namespace

void RoomUI::Start() {
  rc = gameObject().GetComponent<RoomController>();
  if (rc) {
    setUpDone_ = rc->setUpDone.Subscribe([this] { AddMobileButtons(); });
    if (rc->doneSetup) AddMobileButtons();
  }
  if (mainCanvas) mainCanvas->UpdateRoot();
  InitializeGUI();
}

void RoomUI::Update() {
  StepLeaving();
  StepHitFlash();
  StepHitMarker();
  StepCash();
  SetText(roundTimeText, rc ? rc->round().roundTimeString : std::string());
  StepCountdowns();
  StepKillFeed();
  StepFps();
  StepConnection();
  HandleFingers();
  if (buttonsAdded) StepJoystick();
  StepLook();
  desktopControls.Step(engine(), rc.Get(), noSwitchWeapon, autoFire);
}

engine::Image* RoomUI::AddHudImage(const std::string& name, engine::Transform& parent,
                                   const std::shared_ptr<engine::Sprite>& sprite, Vector2 size) {
  engine::GameObject* object = engine().CreateObject(name, &parent);
  engine::RectTransform& rect = engine::RectTransform::Of(*object);
  rect.SetAnchor({0.5f, 0.5f});
  rect.SetSize(size);
  auto* image = object->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->raycastTarget = false;
  return image;
}

void RoomUI::InitializeGUI() {
  SetText(roundTimeText, "00:00");
  for (const auto* text : {&HPText, &cashText, &addMoreCashText, &weaponAndAmmoText}) SetText(*text, "");
  engine::Transform& canvas = mainCanvas ? mainCanvas->transform() : transform();

  crosshairRoot = engine().CreateObject("CrosshairRoot", &canvas);
  engine::RectTransform::Of(*crosshairRoot).SetSize(Vector2(0.0f));
  // The rims first, so the bars draw over them.
  for (int i = 0; i < 4; ++i) {
    engine::Image* rim =
        AddHudImage("Crosshair Outline " + std::to_string(i), crosshairRoot->transform(), whiteTexture, {3, 9});
    rim->color = kOutline;
    rim->rectTransform().SetPivot({0.5f, 0.0f});
    rim->transform().SetLocalRotation(engine::math::Euler({0.0f, 0.0f, kBarAngles[i]}));
    crosshairOutlineSet[static_cast<size_t>(i)] = rim;
  }
  for (int i = 0; i < 4; ++i) {
    engine::Image* bar =
        AddHudImage("Crosshair " + std::to_string(i), crosshairRoot->transform(), whiteTexture, {1, 7});
    bar->color = GameSettings::HUDColor;
    bar->rectTransform().SetPivot({0.5f, 0.0f});
    bar->transform().SetLocalRotation(engine::math::Euler({0.0f, 0.0f, kBarAngles[i]}));
    crosshairSet[static_cast<size_t>(i)] = bar;
  }
  for (int i = 0; i < 4; ++i) {
    engine::Image* marker = AddHudImage("HitDetector " + std::to_string(i), canvas, hitDetectorTexture, {128, 31});
    marker->color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    marker->rectTransform().SetPivot({0.5f, 0.0f});
    marker->transform().SetLocalRotation(engine::math::Euler({0.0f, 0.0f, kBarAngles[i]}));
    marker->rectTransform().SetAnchoredPosition(kDirections[i] * kHitDetectorDistance);
    hitDetectorSet[static_cast<size_t>(i)] = marker;
  }
  hitMarkerRoot = engine().CreateObject("HitMarkerRoot", &canvas);
  engine::RectTransform::Of(*hitMarkerRoot).SetSize(Vector2(0.0f));
  for (size_t i = 0; i < 4; ++i) {
    const auto name = std::to_string(i);
    for (bool rim : {true, false}) {
      engine::Image* stroke = AddHudImage((rim ? "Hit Marker Outline " : "Hit Marker ") + name,
                                          hitMarkerRoot->transform(), whiteTexture, {rim ? 4.0f : 2.0f, 8.0f});
      stroke->color = rim ? kOutline : engine::kWhite;
      stroke->rectTransform().SetPivot({0.5f, 0.0f});
      stroke->transform().SetLocalRotation(engine::math::Euler({0.0f, 0.0f, kHitMarkerAngles[i]}));
      (rim ? hitMarkerOutlineSet : hitMarkerSet)[i] = stroke;
    }
  }
  hitMarkerRoot->SetActive(false);
  if (rc) hitMarkersSeen = rc->hud().hitMarkersShown;
  redScreen = AddHudImage("Red Screen", canvas, whiteTexture, {64, 64});
  redScreen->color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};

  if (!sniperHolder) {
    sniperHolder = engine().CreateObject("SniperHolder", &canvas);
    engine::RectTransform::Of(*sniperHolder).SetSize(Vector2(0.0f));
  }
  sniperScope = AddHudImage("Sniper Scope", sniperHolder->transform(), nullptr, {64, 64});
  sniperScope->gameObject().SetActive(false);
  sniperHolder->SetActive(false);

  // Everything on the canvas draws on the interface layer, hidden objects included.
  SetLayerBelow(canvas, kInterfaceLayer);
}

void RoomUI::StepLeaving() {
  if (rc && rc->hud().leavingRoom) {
    Show(leaveMessage, true);
    if (rc->welcomeCamera && !rc->welcomeCamera->activeSelf()) {
      if (rc->ourPlayer) {
        if (auto* eyes = rc->ourPlayer->gameObject().GetComponentInChildren<engine::Camera>()) {
          eyes->gameObject().SetActive(false);
        }
      }
      rc->welcomeCamera->SetActive(true);
    }
    return;
  }
  StepSoldier();
}

void RoomUI::StepSoldier() {
  // A spectator (or the dead, until the respawn) has no controls and no soldier's readings.
  const bool fighting = HasSoldier() && !rc->ourPlayer->playerKilled;
  Show(soldierHud, fighting);
  Show(buttonsHolder, fighting);
  if (!fighting) {
    SetText(HPText, "");
    SetText(weaponAndAmmoText, "");
    Show(crosshairRoot, false);
    if (!scopeTextureTmp.empty()) HideScope();
    return;
  }
  // Below 0 the health is not known yet (the master writes it at the spawn).
  SetText(HPText, rc->hud().currentHP >= 0 ? std::to_string(rc->hud().currentHP) : "");
  SetText(weaponAndAmmoText, HudTexts::Ammunition(EquippedRecord()));
  StepCrosshair();
  StepScope();
}

const WeaponSet* RoomUI::EquippedRecord() const {
  const PlayerWeapons* inventory = rc->ourPlayer->playerWeapons.Get();
  const FPSWeapon* weapon = inventory != nullptr ? inventory->currentSelectedWeapon.Get() : nullptr;
  return weapon != nullptr ? weapon->wSettings.get() : nullptr;
}

void RoomUI::StepCrosshair() {
  const bool aiming = GameSettings::currentFOV != GameSettings::defaultFOV;
  Show(crosshairRoot, !aiming);
  if (aiming || !mainCanvas) return;
  const Vector2 centre =
      Vector2(static_cast<float>(mainCanvas->pixelWidth()), static_cast<float>(mainCanvas->pixelHeight())) * 0.5f;
  const float gap = 7.0f + rc->distance;
  for (size_t i = 0; i < 4; ++i) {
    if (!crosshairSet[i]) continue;
    // The player's crosshair colour and bar length (the options); the dark rim
    // follows the bar one pixel wider on every side.
    crosshairSet[i]->color = GameSettings::crosshairColor;
    crosshairSet[i]->rectTransform().SetSize({1.0f, GameSettings::crosshairLength});
    PlaceAt(*crosshairSet[i], centre + kDirections[i] * gap);
    if (crosshairOutlineSet[i]) {
      crosshairOutlineSet[i]->rectTransform().SetSize({3.0f, GameSettings::crosshairLength + 2.0f});
      PlaceAt(*crosshairOutlineSet[i], centre + kDirections[i] * (gap - 1.0f));
    }
  }
}

void RoomUI::StepHitMarker() {
  if (rc && rc->hud().hitMarkersShown != hitMarkersSeen) {
    hitMarkersSeen = rc->hud().hitMarkersShown;
    ShowHitMarker(rc->hud().lastHitMarker);
  }
  if (hitMarkerTimeLeft <= 0.0f) return;
  hitMarkerTimeLeft -= time().deltaTime();
  if (hitMarkerTimeLeft <= 0.0f) Show(hitMarkerRoot, false);
}

void RoomUI::ShowHitMarker(HitMarker marker) {
  const HitMarkerLook look = LookOf(marker);
  hitMarkerTimeLeft = look.seconds;
  if (mainCanvas) {
    const Vector2 centre =
        Vector2(static_cast<float>(mainCanvas->pixelWidth()), static_cast<float>(mainCanvas->pixelHeight())) * 0.5f;
    for (size_t i = 0; i < 4; ++i) {
      const float radians = kHitMarkerAngles[i] * engine::math::kDeg2Rad;
      // A stroke rotated by a points along (-sin a, cos a), as the crosshair's bars do.
      const Vector2 out{-std::sin(radians), std::cos(radians)};
      if (hitMarkerSet[i]) {
        hitMarkerSet[i]->color = look.color;
        hitMarkerSet[i]->rectTransform().SetSize({2.0f, look.length});
        PlaceAt(*hitMarkerSet[i], centre + out * kHitMarkerInner);
      }
      if (hitMarkerOutlineSet[i]) {
        hitMarkerOutlineSet[i]->rectTransform().SetSize({4.0f, look.length + 2.0f});
        PlaceAt(*hitMarkerOutlineSet[i], centre + out * (kHitMarkerInner - 1.0f));
      }
    }
  }
  Show(hitMarkerRoot, true);
  const engine::AudioClipPtr& sound = marker == HitMarker::Kill   ? killConfirmSound
                                      : marker == HitMarker::Head ? headHitConfirmSound
                                                                  : hitConfirmSound;
  if (rc && rc->audioSource && rc->audioSource->isActiveAndEnabled()) rc->audioSource->PlayOneShot(sound);
}

void RoomUI::StepScope() {
  if (GameSettings::currentScopeTexture == scopeTextureTmp) return;
  scopeTextureTmp = GameSettings::currentScopeTexture;
  const std::shared_ptr<engine::Sprite> sprite = ScopeSprites::Find(scopeTextureTmp);
  if (!sprite) {
    HideScope();
    return;
  }
  scopeTextureRatio = sprite->width() / sprite->height();
  const float height = ScreenHeight();
  sniperScope->sprite = sprite;
  sniperScope->rectTransform().SetSize({scopeTextureRatio * height, height});
  sniperScope->gameObject().SetActive(true);
  Show(sniperHolder, true);
}

void RoomUI::HideScope() {
  scopeTextureTmp.clear();
  if (sniperScope) sniperScope->gameObject().SetActive(false);
  Show(sniperHolder, false);
}

void RoomUI::StepHitFlash() {
  const engine::Color clearWhite{1.0f, 1.0f, 1.0f, 0.0f};
  if (rc && rc->hud().doingHitDetector) {
    if (redScreen) {
      if (mainCanvas) redScreen->rectTransform().SetSize(mainCanvas->size());
      redScreen->color = {1.0f, 0.0f, 0.0f, rc->hud().redScreenFade / 7.0f};
    }
    const float fades[4] = {rc->hud().hitTopFade, rc->hud().hitBottomFade, rc->hud().hitLeftFade,
                            rc->hud().hitRightFade};
    for (size_t i = 0; i < 4; ++i) {
      if (hitDetectorSet[i]) hitDetectorSet[i]->color = {1.0f, 1.0f, 1.0f, fades[i]};
    }
    previousHitDetector = true;
    return;
  }
  if (!previousHitDetector) return;
  previousHitDetector = false;
  if (redScreen) redScreen->color = clearWhite;
  for (const auto& marker : hitDetectorSet) {
    if (marker) marker->color = clearWhite;
  }
}

void RoomUI::StepCash() {
  if (!rc) return;
  if (cashText) {
    cashText->text = std::to_string(GameSettings::UnmaskAmount(rc->hud().totalCash));
    cashText->color = rc->hud().currentTotalCashColor;
  }
  if (addMoreCashText) {
    addMoreCashText->text = rc->hud().scoreToAddTmp;
    addMoreCashText->color = rc->hud().currentAddingCashColor;
  }
}

void RoomUI::StepCountdowns() {
  if (!rc) return;
  respawnTimeText.SetBoth(HudTexts::RespawnCountdown(rc->round().currentRespawnTime));
  const bool soldier = HasSoldier();
  if (soldier && rc->round().timeToPurchase < 1) {
    Show(buyMenuBg, false);
  } else {
    SetText(secondLeftText,
            soldier && rc->round().timeToPurchase > 0 ? std::to_string(rc->round().timeToPurchase) : "");
    const bool restricted = rc->isArms || rc->isRpgOnly || rc->isSniperOnly;
    Show(buyMenuBg, soldier && rc->ourPlayer->Team() != 0 && !restricted);
  }
  refillAmmoText.SetBoth(rc->eneteredBuySpot ? "Tap here to refill ammo" : "");
  SetText(spectatorText, rc->doneSetup && GameSettings::ourTeam == 0 && !soldier ? "SPECTATING" : "");
}

void RoomUI::StepKillFeed() {
  if (!GameSettings::updateActionReports || !rc) return;
  const Vector2 size = mainCanvas ? mainCanvas->size() : Vector2(ScreenWidth(), ScreenHeight());
  for (size_t i = 0; i < actionReports.size(); ++i) {
    const ActionReports& row = actionReports[i];
    const float g = 25.0f * static_cast<float>(i);
    if (i >= rc->hud().actionReports.size()) {
      row.SetBoth("");
      continue;
    }
    const ActionReport& entry = rc->hud().actionReports[i];
    if (row.textShadow) {
      row.textShadow->text = HudTexts::KillFeedPlain(entry);
      PlaceAt(*row.textShadow, {size.x - 9.0f, size.y - 11.0f - g});
    }
    if (row.mainText) {
      row.mainText->text = HudTexts::KillFeedRich(entry);
      PlaceAt(*row.mainText, {size.x - 10.0f, size.y - 10.0f - g});
    }
  }
  GameSettings::updateActionReports = false;
}

// The client library holds the room through an outage and tries again on its
// own; the player is told, so that a frozen match does not look like a hang.
void RoomUI::StepConnection() {
  const net::NetClient* client = net::NetClient::Of(engine());
  const bool reconnecting = client != nullptr && client->state() == net::ClientState::Reconnecting;
  SetText(connectionText, reconnecting ? "CONNECTION LOST - RECONNECTING..." : "");
}

void RoomUI::StepFps() {
  if (!fpsText) return;
  const float dt = time().deltaTime();
  if (dt > 0.0f) smoothedFrameSeconds_ = smoothedFrameSeconds_ <= 0.0f ? dt : smoothedFrameSeconds_ * 0.9f + dt * 0.1f;
  const bool shown = rc && rc->hud().showFPS && smoothedFrameSeconds_ > 0.0f;
  char text[32] = "";
  if (shown) std::snprintf(text, sizeof text, "FPS %.0f", 1.0f / smoothedFrameSeconds_);
  fpsText->text = text;
}

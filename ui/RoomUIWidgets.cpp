// Widgets of the match screen.
#include "ui/RoomUIWidgets.h"

#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rules/GameSettings.h"
#include "ui/RoomUI.h"

using engine::Vector2;

namespace {

const engine::Color kShadow{0.0f, 0.0f, 0.0f, 0.6f};

struct Placement {
  Vector2 anchor;
  Vector2 pivot;
  Vector2 position;  // anchored position
  Vector2 size;
};

engine::Text* AddText(engine::Engine& engine, engine::Transform& parent, const char* name, const Placement& at,
                      int fontSize, engine::TextAnchor alignment, const engine::Color& color) {
  engine::GameObject* object = engine.CreateObject(name, &parent);
  engine::RectTransform& rect = engine::RectTransform::Of(*object);
  rect.SetAnchor(at.anchor);
  rect.SetPivot(at.pivot);
  rect.SetSize(at.size);
  rect.SetAnchoredPosition(at.position);
  auto* text = object->AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->alignment = alignment;
  text->color = color;
  text->wrap = false;
  text->raycastTarget = false;
  return text;
}

// A line and its shadow one pixel right and one below.
ActionReports AddShadowedLine(engine::Engine& engine, engine::Transform& parent, const char* name, Placement at,
                              int fontSize, engine::TextAnchor alignment, const engine::Color& color) {
  ActionReports line;
  Placement shadowAt = at;
  shadowAt.position += Vector2(1.0f, -1.0f);
  line.textShadow =
      AddText(engine, parent, (std::string(name) + " Shadow").c_str(), shadowAt, fontSize, alignment, kShadow);
  line.mainText = AddText(engine, parent, name, at, fontSize, alignment, color);
  line.textShadow->richText = false;
  return line;
}

void AddSprites(RoomUI& ui) {
  using engine::IconShape;
  using engine::ProceduralSprites;
  ui.navigationCircle = ProceduralSprites::Ring(128, 6.0f);
  ui.navigationButton = ProceduralSprites::Circle(128);
  ui.gunFireIcon = ProceduralSprites::Icon(IconShape::Crosshair);
  ui.gunReloadIcon = ProceduralSprites::Icon(IconShape::Reload);
  ui.gunAimIcon = ProceduralSprites::Icon(IconShape::Plus);
  ui.jumpIcon = ProceduralSprites::Icon(IconShape::ArrowUp);
  ui.switchWeaponIcon = ProceduralSprites::Icon(IconShape::Bars);
  ui.autofireOn = ProceduralSprites::Icon(IconShape::Check);
  ui.autofireOff = ProceduralSprites::Icon(IconShape::Cross);
  ui.whiteTexture = ProceduralSprites::White();
  ui.hitDetectorTexture = ProceduralSprites::Arc(128, 24, 156.0f, 7.0f);
  ui.hitConfirmSound = engine::ClipSynth::HitConfirm();
  ui.headHitConfirmSound = engine::ClipSynth::HeadHitConfirm();
  ui.killConfirmSound = engine::ClipSynth::KillConfirm();
}

void AddTexts(engine::Engine& engine, RoomUI& ui, engine::Transform& hud) {
  using engine::TextAnchor;
  const engine::Color hudColor = GameSettings::HUDColor;
  const Vector2 top{0.5f, 1.0f}, topLeft{0.0f, 1.0f}, bottom{0.5f, 0.0f}, centre{0.5f, 0.5f};
  ui.roundTimeText =
      AddText(engine, hud, "Round Time", {top, top, {0, -8}, {200, 44}}, 36, TextAnchor::UpperCenter, hudColor);
  ui.spectatorText =
      AddText(engine, hud, "Spectator", {top, top, {0, -52}, {500, 30}}, 24, TextAnchor::UpperCenter, engine::kWhite);
  ui.connectionText = AddText(engine, hud, "Connection", {centre, centre, {0, 175}, {700, 40}}, 32,
                              TextAnchor::MiddleCenter, engine::kWhite);
  ui.cashText =
      AddText(engine, hud, "Cash", {topLeft, topLeft, {16, -10}, {240, 40}}, 32, TextAnchor::UpperLeft, hudColor);
  ui.addMoreCashText = AddText(engine, hud, "Cash Earned", {topLeft, topLeft, {16, -48}, {240, 30}}, 24,
                               TextAnchor::UpperLeft, hudColor);
  ui.fpsText =
      AddText(engine, hud, "FPS", {topLeft, topLeft, {16, -80}, {160, 22}}, 16, TextAnchor::UpperLeft, engine::kWhite);
  // Health, ammunition and their labels belong to a soldier: a spectator sees none of them.
  engine::GameObject* soldierHud = engine.CreateObject("Soldier HUD", &hud);
  engine::RectTransform::Of(*soldierHud).SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  engine::RectTransform::Of(*soldierHud).SetSizeDelta({0.0f, 0.0f});
  ui.soldierHud = soldierHud;
  engine::Transform& soldier = soldierHud->transform();
  ui.HPText = AddText(engine, soldier, "Health", {bottom, bottom, {-150, 16}, {200, 48}}, 40, TextAnchor::LowerRight,
                      engine::kWhite);
  ui.weaponAndAmmoText = AddText(engine, soldier, "Ammo", {bottom, bottom, {150, 16}, {240, 48}}, 40,
                                 TextAnchor::LowerLeft, engine::kWhite);
  AddText(engine, soldier, "Health Label", {bottom, bottom, {-150, 62}, {200, 20}}, 16, TextAnchor::LowerRight,
          hudColor)
      ->text = "HEALTH";
  AddText(engine, soldier, "Ammo Label", {bottom, bottom, {150, 62}, {240, 20}}, 16, TextAnchor::LowerLeft, hudColor)
      ->text = "AMMO";

  ui.respawnTimeText = AddShadowedLine(engine, hud, "Respawn Time", {centre, centre, {0, 120}, {700, 40}}, 32,
                                       TextAnchor::MiddleCenter, engine::kWhite);
  ui.refillAmmoText = AddShadowedLine(engine, hud, "Refill Ammo", {centre, centre, {0, -90}, {500, 32}}, 26,
                                      TextAnchor::MiddleCenter, hudColor);
  for (int i = 0; i < GameSettings::actionReportsLimit; ++i) {
    const std::string name = "Action Report " + std::to_string(i);
    ActionReports row = AddShadowedLine(engine, hud, name.c_str(), {{1, 1}, {1, 1}, {-10, -10 - 25.0f * i}, {700, 24}},
                                        18, TextAnchor::UpperRight, engine::kWhite);
    ui.actionReports.push_back(row);
  }
}

void AddHints(engine::Engine& engine, RoomUI& ui, engine::Transform& hud) {
  using engine::TextAnchor;
  // The buy hint sits just above the bottom controls, in the middle of the screen.
  engine::GameObject* buyPanel = engine.CreateObject("Buy Menu Hint", &hud);
  engine::RectTransform& rect = engine::RectTransform::Of(*buyPanel);
  rect.SetAnchor({0.5f, 0.0f});
  rect.SetPivot({0.5f, 0.0f});
  rect.SetSize({260, 45});
  rect.SetAnchoredPosition({0, 150});
  auto* plate = buyPanel->AddComponent<engine::Image>();
  plate->sprite = engine::ProceduralSprites::RoundedPlate(256, 64, 14.0f);
  plate->color = {0.0f, 0.0f, 0.0f, 0.45f};
  plate->raycastTarget = false;
  ui.buyMenuText =
      AddShadowedLine(engine, buyPanel->transform(), "Buy Menu Text", {{0.5f, 0}, {0.5f, 0}, {-20, 0}, {220, 45}}, 22,
                      TextAnchor::MiddleCenter, engine::kWhite);
  ui.buyMenuText.SetBoth("TAP TO BUY");
  ui.secondLeftText = AddText(engine, buyPanel->transform(), "Seconds Left", {{1, 0}, {1, 0}, {-12, 0}, {50, 45}}, 24,
                              TextAnchor::MiddleRight, GameSettings::HUDColor);
  buyPanel->SetActive(false);
  ui.buyMenuBg = buyPanel;

  engine::GameObject* leave = engine.CreateObject("Leave Message", &hud);
  engine::RectTransform::Of(*leave).SetSize({1, 1});
  AddText(engine, leave->transform(), "Leave Text", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 60}}, 40,
          TextAnchor::MiddleCenter, engine::kWhite)
      ->text = "LEAVING ROOM...";
  leave->SetActive(false);
  ui.leaveMessage = leave;
}

}  // namespace

void FitSafeArea(engine::RectTransform& area, engine::SafeInsets insets) {
  const float left = static_cast<float>(insets.left), right = static_cast<float>(insets.right);
  const float top = static_cast<float>(insets.top), bottom = static_cast<float>(insets.bottom);
  area.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  area.SetPivot({0.5f, 0.5f});
  area.SetSizeDelta({-(left + right), -(top + bottom)});
  area.SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

RoomUI& AddRoomUI(engine::Engine& engine, engine::GameObject& controller) {
  // A canvas covers the screen only as a root object; the scene change that ends
  // the match removes it with the controller.
  engine::GameObject* hudObject = engine.CreateObject("HUD");
  auto* canvas = hudObject->AddComponent<engine::Canvas>();
  canvas->sortingOrder = -1;  // the menus' canvas draws over the HUD
  engine::GameObject* buttons = engine.CreateObject("Buttons", &hudObject->transform());
  engine::RectTransform::Of(*buttons).SetSize(Vector2(0.0f));
  auto* ui = controller.AddComponent<RoomUI>();
  AddSprites(*ui);
  ui->mainCanvas = canvas;
  ui->buttonsHolder = buttons;
  // The texts at the edges keep clear of a notch or rounded corners.
  engine::GameObject* safeArea = engine.CreateObject("Safe Area", &hudObject->transform());
  FitSafeArea(engine::RectTransform::Of(*safeArea), engine::Screen::Of(engine).safeInsets());
  AddTexts(engine, *ui, safeArea->transform());
  AddHints(engine, *ui, safeArea->transform());
  return *ui;
}

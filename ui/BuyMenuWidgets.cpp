// Buy menu frame and items.
#include "ui/BuyMenuWidgets.h"

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rules/GameSettings.h"
#include "ui/BuyMenu.h"
#include "ui/MenuWidgets.h"
#include "ui/WeaponBuy.h"
#include "ui/WeaponPictures.h"

using engine::TextAnchor;
using engine::Vector2;

namespace {

const Vector2 kTopLeft{0.0f, 1.0f};
const engine::Color kLockColor = engine::Color::FromBytes(240, 200, 60, 255);

engine::Text& ItemText(engine::Engine& engine, engine::Transform& item, Vector2 anchor, Vector2 position, Vector2 size,
                       int fontSize, TextAnchor alignment, const engine::Color& color) {
  engine::GameObject* object = engine.CreateObject("Text", &item);
  engine::RectTransform& rect = engine::RectTransform::Of(*object);
  rect.SetAnchor(anchor);
  rect.SetPivot(anchor);
  rect.SetSize(size);
  rect.SetAnchoredPosition(position);
  auto* text = object->AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->alignment = alignment;
  text->color = color;
  text->wrap = false;
  text->richText = false;
  text->raycastTarget = false;
  return *text;
}

engine::GameObject& Container(engine::Engine& engine, engine::Transform& parent, const char* name) {
  engine::GameObject* container = engine.CreateObject(name, &parent);
  engine::RectTransform& rect = engine::RectTransform::Of(*container);
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  container->SetActive(false);
  return *container;
}

std::function<void()> On(BuyMenu& menu, void (BuyMenu::*operation)()) {
  return [handle = engine::Handle<BuyMenu>(&menu), operation] {
    if (handle) (handle.Get()->*operation)();
  };
}

}  // namespace

engine::GameObject& BuildBuyItem(engine::Engine& engine, engine::Transform& container) {
  engine::GameObject* item = engine.CreateObject("WeaponItem", &container);
  engine::RectTransform& rect = engine::RectTransform::Of(*item);
  rect.SetAnchor(kTopLeft);
  rect.SetPivot(kTopLeft);
  rect.SetSize({400.0f, 170.0f});
  auto* background = item->AddComponent<engine::Image>();
  background->raycastTarget = false;
  engine::Transform& at = item->transform();
  const engine::Color white = MenuWidgets::kTextColor;
  const engine::Color dim = MenuWidgets::kDimText;
  ItemText(engine, at, kTopLeft, {12, -8}, {250, 26}, 20, TextAnchor::MiddleLeft, white);  // 0 name
  ItemText(engine, at, {1, 1}, {-12, -8}, {130, 26}, 20, TextAnchor::MiddleRight, white);  // 1 price
  for (int line = 0; line < 6; ++line) {                                                   // 2..7
    ItemText(engine, at, kTopLeft, {190, -40.0f - 19.0f * line}, {200, 18}, 13, TextAnchor::MiddleLeft, dim);
  }
  engine::GameObject* buy = engine.CreateObject("Buy", &at);  // 8
  engine::RectTransform& buyRect = engine::RectTransform::Of(*buy);
  buyRect.SetAnchor({0, 0});
  buyRect.SetPivot({0, 0});
  buyRect.SetSize({160, 36});
  buyRect.SetAnchoredPosition({12, 10});
  auto* plate = buy->AddComponent<engine::Image>();
  plate->sprite = engine::ProceduralSprites::RoundedPlate(128, 40, 10.0f);
  plate->color = MenuWidgets::kAccent;
  auto* button = buy->AddComponent<engine::Button>();
  button->targetGraphic = plate;
  auto* weaponBuy = buy->AddComponent<WeaponBuy>();
  weaponBuy->buyButton = plate;
  button->onClick.AddListener([handle = engine::Handle<WeaponBuy>(weaponBuy)] {
    if (handle) handle->OnButtonClick();
  });
  engine::Text& label =
      ItemText(engine, buy->transform(), {0.5f, 0.5f}, {0, 0}, {160, 36}, 18, TextAnchor::MiddleCenter, white);
  weaponBuy->textButton = &label.gameObject();
  WeaponPictures::Build(engine, at);  // 9 (the lock notice below is child 10)
  engine::Text& locked = ItemText(engine, at, {0, 0}, {12, 10}, {170, 36}, 14, TextAnchor::MiddleLeft, kLockColor);
  locked.text = "UNLOCK IN THE\nLEADER SHOP";
  locked.gameObject().SetActive(false);
  weaponBuy->achevmentMessage = &locked.gameObject();
  return *item;
}

void BuildBuyMenu(engine::Engine& engine, engine::Transform& canvas, BuyMenu& menu) {
  MenuWidgets ui(engine);
  const Vector2 centre{0.5f, 0.5f};
  engine::Image& frame = ui.Plate("BuyMenu", canvas, {centre, centre, {1270.0f, 690.0f}, {0, 0}});
  engine::Transform& f = frame.gameObject().transform();
  ui.Label("Heading", f, {{0, 1}, {0, 1}, {300, 50}, {20, -8}}, "BUY MENU", 30, TextAnchor::MiddleLeft,
           GameSettings::HUDColor, true);
  const Vector2 top{0.5f, 1.0f};
  ui.Button("Primary", f, {top, top, {180, 46}, {-200, -10}}, "PRIMARY", On(menu, &BuyMenu::OnCliCkPrimary));
  ui.Button("Secondary", f, {top, top, {180, 46}, {0, -10}}, "SECONDARY", On(menu, &BuyMenu::OnCliCkSecondary));
  ui.Button("Special", f, {top, top, {180, 46}, {200, -10}}, "SPECIAL", On(menu, &BuyMenu::OnCliCkSpecial));
  ui.Button("Close", f, {{1, 1}, {1, 1}, {140, 46}, {-16, -10}}, "CLOSE", On(menu, &BuyMenu::OnCliCkClose));
  engine::RectTransform& items = ui.Element("Items", f, {top, top, {1236.0f, 560.0f}, {0, -66}});
  // The primary container sits in a holder of its own, shown and hidden with it.
  engine::GameObject& holder = Container(engine, items.gameObject().transform(), "PrimaryHolder");
  holder.SetActive(true);
  menu.windowPrimary = &Container(engine, holder.transform(), "WindowPrimary");
  menu.windowSecondary = &Container(engine, items.gameObject().transform(), "WindowSecondary");
  menu.windowSpecial = &Container(engine, items.gameObject().transform(), "WindowSpecial");
  menu.itemBackground = engine::ProceduralSprites::RoundedPlate(128, 64, 12.0f);
  menu.equippedBackground = engine::ProceduralSprites::RoundedPlate(128, 64, 12.0f);
  frame.gameObject().SetActive(false);
  menu.buyMenuMain = &frame.gameObject();
}

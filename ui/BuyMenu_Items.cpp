// Buy menu: the items of a section.
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/RoomController.h"
#include "rules/GameSettings.h"
#include "rules/ScoreboardRules.h"
#include "ui/BuyMenu.h"
#include "ui/BuyMenuWidgets.h"
#include "ui/WeaponBuy.h"
#include "ui/WeaponPictures.h"

namespace {

constexpr int kColumns = 3;
constexpr float kColumnStep = 412.0f;
constexpr float kRowStep = 180.0f;
// Items are tinted rather than drawn in colour: an ordinary one dark, the equipped one blue.
const engine::Color kItemTint = engine::Color::FromBytes(30, 38, 56, 240);
const engine::Color kEquippedTint = engine::Color::FromBytes(34, 84, 120, 250);

engine::Text* TextAt(engine::GameObject& item, size_t child) {
  return item.transform().children().at(child)->gameObject().GetComponent<engine::Text>();
}

}  // namespace

void BuyMenu::ShowWeaponItems(const std::vector<BuyMenuWeapon>& list, int selectedIndex, int type) {
  engine::GameObject* container = ContainerOf(type == 1 || type == 2 ? type : 3);
  if (container == nullptr) return;
  const std::vector<engine::Transform*> old = container->transform().children();
  for (engine::Transform* item : old) {
    if (item->gameObject().isDestroyed()) continue;
    item->gameObject().SetActive(false);  // gone from the screen now, destroyed at the end of the frame
    engine().Destroy(&item->gameObject());
  }
  const int cash = rc ? rc->GetCash() : 0;
  for (size_t n = 0; n < list.size(); ++n) {
    const int i = static_cast<int>(n);
    const WeaponEntry& record = list[n].record;
    const int price = GameSettings::UnmaskAmount(list[n].obfuscatedPrice);
    engine::GameObject& item = BuildBuyItem(engine(), container->transform());
    engine::RectTransform::Of(item).SetAnchoredPosition({kColumnStep * (i % kColumns), -kRowStep * (i / kColumns)});
    TextAt(item, 0)->text = ScoreboardRules::Upper(record.name);
    engine::Text* priceText = TextAt(item, 1);
    priceText->text = std::to_string(price) + " $";
    priceText->color = price > cash ? GameSettings::customRedColor : GameSettings::drawColor;
    TextAt(item, 2)->text = ScoreboardRules::Upper(std::string("Fire Type: ") + ToString(record.fireType));
    TextAt(item, 3)->text = ScoreboardRules::Upper("Ammo per clip: " + std::to_string(record.bulletsPerClip));
    TextAt(item, 4)->text = ScoreboardRules::Upper("Reserve ammo: " + std::to_string(record.reserveBullets));
    TextAt(item, 5)->text = ScoreboardRules::Upper("Head damage: " + std::to_string(record.headDamage));
    TextAt(item, 6)->text = ScoreboardRules::Upper("Torso damage: " + std::to_string(record.torsoDamage));
    TextAt(item, 7)->text = ScoreboardRules::Upper("Limbs damage: " + std::to_string(record.limbsDamage));

    engine::GameObject& buy = item.transform().children().at(8)->gameObject();
    auto* weaponBuy = buy.GetComponent<WeaponBuy>();
    weaponBuy->nr = i;
    weaponBuy->type = type;
    weaponBuy->price = list[n].obfuscatedPrice;
    buy.GetComponent<engine::Button>()->SetInteractable(i != selectedIndex && price <= cash);
    buy.transform().children().at(0)->gameObject().GetComponent<engine::Text>()->text =
        i == selectedIndex ? "EQUIPPED" : "BUY";
    auto* background = item.GetComponent<engine::Image>();
    background->sprite = i == selectedIndex ? equippedBackground : itemBackground;
    background->color = i == selectedIndex ? kEquippedTint : kItemTint;
    weaponBuy->onClickAction = [menu = engine::Handle<BuyMenu>(this)](int32_t t, int32_t p, int32_t nr) {
      if (menu) menu->OnSelectButtonClick(t, p, nr);
    };
    weaponBuy->SetButtons();
    const int picture = WeaponPictures::IndexOf(record.name);
    if (picture >= 0) {
      engine::GameObject& pictures = item.transform().children().at(9)->gameObject();
      pictures.transform().children().at(static_cast<size_t>(picture))->gameObject().SetActive(true);
    }
  }
}

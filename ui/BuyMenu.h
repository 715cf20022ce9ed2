// The in-match buy menu: the local player spends match cash on weapons for the
// current life. Three sections, one per weapon slot (primary, secondary,
// special), each listing every weapon of the slot with its name, picture, price,
// fire type, ammunition and damage, and a buy button (WeaponBuy). A purchase
// selects the weapon for its slot, charges the match cash, closes the menu and
// equips the weapon on the living soldier 0.035 s later; the selections last
// until the player dies.
//
// The menu is shown while the match controller's showBuyMenu flag is set
// (MatchMenus enables the component); it follows the controller's events: a
// toggle starts it at the primary section, a death resets the selections, a
// spawn equips them. The controller charges a purchase at the catalogue's price. Prices are held masked, as the
// match cash is (GameSettings::MaskAmount). Split: BuyMenu.cpp (opening,
// sections, purchases, applying), BuyMenu_Items.cpp (filling a section's items).
// Frame thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "ui/BuyMenuWeapon.h"

namespace engine {
class Button;
struct Sprite;
}  // namespace engine
class RoomController;
class Scoreboard;

class BuyMenu : public engine::Component {
 public:
  enum class BuySection { Primary = 0, Secondary = 1, Special = 2 };

  int lastSelectedWeapon = 0;  // slot to equip when the selections are applied
  BuySection buySection = BuySection::Primary;
  engine::Handle<RoomController> rc;
  std::vector<BuyMenuWeapon> primaryWeaponsTmp;
  std::vector<BuyMenuWeapon> secondaryWeaponsTmp;
  std::vector<BuyMenuWeapon> specialWeaponsTmp;
  int selectedPrimary = 0;
  int selectedSecondary = 0;
  int selectedSpecial = 0;
  engine::Handle<engine::GameObject> buyMenuMain;
  engine::Handle<engine::GameObject> windowPrimary;  // its parent is shown and hidden with it
  engine::Handle<engine::GameObject> windowSecondary;
  engine::Handle<engine::GameObject> windowSpecial;
  bool firstRun = true;
  std::shared_ptr<engine::Sprite> itemBackground;      // an ordinary item
  std::shared_ptr<engine::Sprite> equippedBackground;  // the equipped one
  engine::Handle<Scoreboard> scoreboard;               // not read by the menu
  float itemHeight = 96.0f;                            // canvas units between items

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Puts the selections on the local soldier and equips slot lastSelectedWeapon.
  void ApplySelectedWeapons();
  // At each death: every selection back to the first weapon, the primary slot first.
  void ResetSelectedWeapons();
  // Unmasked price of the selected weapon of a slot (1, 2 or 3) as masked when the
  // menu opened; -1 for any other slot.
  int GetWeaponCost(int type) const;
  // The purchase, from an item's buy button (price masked).
  void OnSelectButtonClick(int type, int price, int i);
  void OnCliCkClose();
  void OnCliCkPrimary();
  void OnCliCkSecondary();
  void OnCliCkSpecial();

  // The section list and selection of a slot (1, 2, anything else special).
  std::vector<BuyMenuWeapon>& ListOf(int type);
  int& SelectionOf(int type);
  engine::GameObject* ContainerOf(int type) const;

 private:
  void FillLists();
  void FollowMatch();
  void ShowSection(int type, bool shown);
  // Builds the items of a container (BuyMenu_Items.cpp).
  void ShowWeaponItems(const std::vector<BuyMenuWeapon>& list, int selectedIndex, int type);

  int shownSection_ = 0;  // the slot whose container is shown; 0 none
  engine::Subscription toggled_;
  engine::Subscription died_;
  engine::Subscription spawned_;
};

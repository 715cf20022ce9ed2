// Buy menu: opening, sections, purchases and applying the selections.
#include "ui/BuyMenu.h"

#include <optional>

#include "match/RoomController.h"
#include "player/PlayerNetwork.h"
#include "rules/GameSettings.h"
#include "rules/MatchCash.h"
#include "rules/WeaponCatalogue.h"
#include "weapons/FPSWeapon.h"
#include "weapons/PlayerWeapons.h"

namespace {

constexpr float kApplyDelaySeconds = 0.035f;

void Show(engine::GameObject* object, bool shown) {
  if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
}

// Masks the prices of a section: the selected weapon and every free one cost 0.
void MaskPrices(std::vector<BuyMenuWeapon>& list, int selected) {
  for (size_t i = 0; i < list.size(); ++i) {
    const int cost = list[i].record.cost;
    list[i].obfuscatedPrice = GameSettings::MaskAmount(MatchCash::WeaponPrice(cost, static_cast<int>(i) == selected));
  }
}

void Fill(std::vector<BuyMenuWeapon>& list, const std::vector<WeaponEntry>& records) {
  for (const WeaponEntry& record : records) list.push_back({record, 0});
}

// The inventory index whose first-person weapon carries the name; the last
// match wins, and none leaves the index as it was.
void SelectByName(const std::vector<WeaponSetPtr>& inventory, const std::vector<BuyMenuWeapon>& list, int selected,
                  int& inventoryIndex) {
  if (selected < 0 || selected >= static_cast<int>(list.size())) return;
  const std::string& name = list[static_cast<size_t>(selected)].record.name;
  for (size_t i = 0; i < inventory.size(); ++i) {
    const FPSWeapon* weapon = inventory[i]->firstPersonWeapon.Get();
    if (weapon != nullptr && weapon->gameObject().name == name) inventoryIndex = static_cast<int>(i);
  }
}

}  // namespace

void BuyMenu::Start() {
  // The match controller's flag drives the enabled state; the scene's first pass shows nothing.
  SetEnabled(false);
  FollowMatch();
}

void BuyMenu::FollowMatch() {
  if (!rc) rc = gameObject().GetComponent<RoomController>();
  if (!rc) return;
  toggled_ = rc->buyMenuToggled.Subscribe([this] { buySection = BuySection::Primary; });
  died_ = rc->ourSoldierDied.Subscribe([this] { ResetSelectedWeapons(); });
  spawned_ = rc->ourSoldierSpawned.Subscribe([this](std::optional<int> primary) {
    if (primary) selectedPrimary = *primary;
    lastSelectedWeapon = 1;
    Invoke("ApplySelectedWeapons", kApplyDelaySeconds, [this] { ApplySelectedWeapons(); });
  });
}

std::vector<BuyMenuWeapon>& BuyMenu::ListOf(int type) {
  return type == 1 ? primaryWeaponsTmp : type == 2 ? secondaryWeaponsTmp : specialWeaponsTmp;
}

int& BuyMenu::SelectionOf(int type) {
  return type == 1 ? selectedPrimary : type == 2 ? selectedSecondary : selectedSpecial;
}

engine::GameObject* BuyMenu::ContainerOf(int type) const {
  return (type == 1 ? windowPrimary : type == 2 ? windowSecondary : windowSpecial).Get();
}

void BuyMenu::OnEnable() {
  if (!rc) rc = gameObject().GetComponent<RoomController>();
  FillLists();
  if (!firstRun) Show(buyMenuMain.Get(), true);
}

void BuyMenu::FillLists() {
  primaryWeaponsTmp.clear();
  secondaryWeaponsTmp.clear();
  specialWeaponsTmp.clear();
  if (!rc || rc->playerPrefab.empty()) return;
  // Every soldier template carries the shipped weapon table in its inventory, so
  // the politician's template lists are the table's lists.
  const WeaponCatalogue& table = WeaponCatalogue::Shipped();
  Fill(primaryWeaponsTmp, table.primary);
  Fill(secondaryWeaponsTmp, table.secondary);
  Fill(specialWeaponsTmp, table.special);
  for (int type = 1; type <= 3; ++type) {
    int& selected = SelectionOf(type);
    if (selected < 0 || selected >= static_cast<int>(ListOf(type).size())) selected = 0;
    MaskPrices(ListOf(type), selected);
  }
}

void BuyMenu::OnDisable() {
  firstRun = false;
  Show(buyMenuMain.Get(), false);
  for (int type = 1; type <= 3; ++type) ShowSection(type, false);
  if (windowPrimary && windowPrimary->transform().parent() != nullptr) {
    Show(&windowPrimary->transform().parent()->gameObject(), true);
  }
  shownSection_ = 0;
}

void BuyMenu::ShowSection(int type, bool shown) {
  engine::GameObject* container = ContainerOf(type);
  Show(container, shown);
  if (type == 1 && container != nullptr && container->transform().parent() != nullptr) {
    Show(&container->transform().parent()->gameObject(), shown);
  }
}

void BuyMenu::Update() {
  const int wanted = static_cast<int>(buySection) + 1;
  if (wanted == shownSection_) return;
  // A section is filled when it turns from hidden to shown, never while it stays shown.
  for (int type = 1; type <= 3; ++type) {
    if (type != wanted) ShowSection(type, false);
  }
  ShowSection(wanted, true);
  shownSection_ = wanted;
  ShowWeaponItems(ListOf(wanted), SelectionOf(wanted), wanted);
}

void BuyMenu::ResetSelectedWeapons() {
  selectedPrimary = 0;
  selectedSecondary = 0;
  selectedSpecial = 0;
  GameSettings::switchWeaponIndex = 1;
}

int BuyMenu::GetWeaponCost(int type) const {
  if (type < 1 || type > 3) return -1;
  const std::vector<BuyMenuWeapon>& list = type == 1   ? primaryWeaponsTmp
                                           : type == 2 ? secondaryWeaponsTmp
                                                       : specialWeaponsTmp;
  const int selected = type == 1 ? selectedPrimary : type == 2 ? selectedSecondary : selectedSpecial;
  if (selected < 0 || selected >= static_cast<int>(list.size())) return -1;
  return GameSettings::UnmaskAmount(list[static_cast<size_t>(selected)].obfuscatedPrice);
}

void BuyMenu::OnSelectButtonClick(int type, int price, int i) {
  if (!rc || rc->GetCash() < GameSettings::UnmaskAmount(price)) return;
  // The one selected when the menu opened is the one equipped: free.
  const bool equipped = SelectionOf(type) == i;
  SelectionOf(type) = i;
  rc->BuyWeapon(type, i, equipped);
  if (rc->ourPlayer) {
    lastSelectedWeapon = type;
    Invoke("ApplySelectedWeapons", kApplyDelaySeconds, [this] { ApplySelectedWeapons(); });
  }
  rc->CloseMenu(RoomController::Menu::BuyMenu);
}

void BuyMenu::ApplySelectedWeapons() {
  if (!rc) rc = gameObject().GetComponent<RoomController>();
  if (!rc || !rc->ourPlayer) return;
  PlayerWeapons* inventory = rc->ourPlayer->playerWeapons.Get();
  if (inventory == nullptr) return;
  // After a spawn the menu may not have been opened yet in this life.
  if (primaryWeaponsTmp.empty()) FillLists();
  SelectByName(inventory->primaryWeapons, primaryWeaponsTmp, selectedPrimary, inventory->selectedPrimary);
  SelectByName(inventory->secondaryWeapons, secondaryWeaponsTmp, selectedSecondary, inventory->selectedSecondary);
  SelectByName(inventory->specialWeapons, specialWeaponsTmp, selectedSpecial, inventory->selectedSpecial);
  inventory->GetWeaponToSelect(lastSelectedWeapon);
}

void BuyMenu::OnCliCkClose() {
  if (rc) rc->CloseMenu(RoomController::Menu::BuyMenu);
}
void BuyMenu::OnCliCkPrimary() { buySection = BuySection::Primary; }
void BuyMenu::OnCliCkSecondary() { buySection = BuySection::Secondary; }
void BuyMenu::OnCliCkSpecial() { buySection = BuySection::Special; }

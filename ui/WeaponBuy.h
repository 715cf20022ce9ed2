// WeaponBuy: the buy button of one buy-menu item. It remembers the item's slot,
// masked price and position and hands them to the menu when clicked; the sixth
// item of a section stays locked until the profile owns the weapon unlock.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}

class WeaponBuy : public engine::Component {
 public:
  static constexpr int kLockedItem = 5;

  std::function<void(int32_t type, int32_t price, int32_t nr)> onClickAction;
  int32_t type = 0;   // slot: 1, 2 or 3
  int32_t price = 0;  // masked
  int32_t nr = 0;     // position in the section list
  engine::Handle<engine::Image> buyButton;
  engine::Handle<engine::GameObject> achevmentMessage;  // the lock notice
  engine::Handle<engine::GameObject> textButton;        // the button's label

  // The lock state of the item.
  void SetButtons();
  void OnButtonClick();
};

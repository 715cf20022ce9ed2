// RoomButtonClick: one row of the room list. Selecting it shows its selected
// picture and tells the room browser its number; the browser deselects the
// previous row.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

class RoomButtonClick : public engine::Component {
 public:
  int32_t roomNumber = 0;
  std::function<void(int32_t)> onClickAction;  // the room browser's, none until it numbers the row
  bool isSelected = false;
  std::array<std::shared_ptr<engine::Sprite>, 2> imagesToUse;  // 0 normal, 1 selected

  // The row's button.
  void OnSelected();
  // The room browser, when another row is selected.
  void UnSelected();
  // Scene events a row may be wired to; a row does nothing on them.
  void OnTrigerEnter() {}
  void OnTrigerExtit() {}

 private:
  void ShowPicture(size_t index);
};

// RoomButtonClick: the button of a room-list row. Clicking it shows its selected
// picture and tells the room browser which row it is; the browser returns the
// previously selected row to its normal picture.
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
  std::function<void(int)> onClickAction;
  bool isSelected = false;
  std::array<std::shared_ptr<engine::Sprite>, 2> imagesToUse;  // 0 normal, 1 selected

  // The row's button.
  void OnSelected();
  void UnSelected();
  // Scene events some rows are wired to; they do nothing.
  void OnTrigerEnter() {}
  void OnTrigerExtit() {}

 private:
  void ShowPicture(size_t which);
};

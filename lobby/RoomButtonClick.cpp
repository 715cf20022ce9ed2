// A room-list row's selection picture.
#include "lobby/RoomButtonClick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

void RoomButtonClick::OnSelected() {
  ShowPicture(1);
  isSelected = true;
  if (onClickAction) onClickAction(roomNumber);
}

void RoomButtonClick::UnSelected() {
  isSelected = false;
  ShowPicture(0);
}

void RoomButtonClick::ShowPicture(size_t which) {
  if (auto* image = gameObject().GetComponent<engine::Image>(); image != nullptr && imagesToUse[which]) {
    image->sprite = imagesToUse[which];
  }
}

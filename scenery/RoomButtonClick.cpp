// Room list row.
#include "scenery/RoomButtonClick.h"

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

void RoomButtonClick::ShowPicture(size_t index) {
  if (auto* image = gameObject().GetComponent<engine::Image>()) image->sprite = imagesToUse[index];
}

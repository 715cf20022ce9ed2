// Buy button of a buy-menu item.
#include "ui/WeaponBuy.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "profile/GameController.h"

void WeaponBuy::SetButtons() {
  engine::Button* button = buyButton ? buyButton->gameObject().GetComponent<engine::Button>() : nullptr;
  if (button != nullptr) button->SetInteractable(true);
  if (buyButton) buyButton->SetEnabled(true);
  if (achevmentMessage) achevmentMessage->SetActive(false);
  if (textButton) textButton->SetActive(true);
  if (nr != kLockedItem || GameController::Instance().isWeaponUnlocked) return;
  if (achevmentMessage) achevmentMessage->SetActive(true);
  if (buyButton) buyButton->SetEnabled(false);
  if (button != nullptr) button->SetInteractable(false);
  if (textButton) textButton->SetActive(false);
}

void WeaponBuy::OnButtonClick() {
  if (onClickAction) onClickAction(type, price, nr);
}

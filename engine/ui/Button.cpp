// Button: a click while interactable runs the listeners.
#include "engine/ui/Button.h"

#include "engine/ui/UiSystem.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  UiSystem::Of(engine()).buttonClicked.Raise();
  onClick.Invoke();
}

}  // namespace engine

// Selectable: the shared part of buttons, toggles and input fields: whether the
// widget takes input, and its look per state (a tint on its target graphic).
//
// A widget that is not interactable still catches the pointer (it is a handler),
// so a press on a disabled button never reaches what lies under it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  // The graphic tinted by the state; none: the first graphic on this object.
  Handle<Graphic> targetGraphic;
  Color normalColor = kWhite;
  Color pressedColor = Color::FromBytes(200, 200, 200);
  Color disabledColor = Color::FromBytes(200, 200, 200, 128);

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Interactable, enabled and active.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void ApplyTint();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine

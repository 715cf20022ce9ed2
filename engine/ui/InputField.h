// InputField: a one-line text the player types into. A press focuses it (and asks
// the window for text input: the on-screen keyboard on a touch device); typed
// text is inserted at the caret, Backspace and Delete remove a character, the
// arrows, Home and End move the caret, Return or a press elsewhere ends the edit.
//
// The field shows its text through textComponent (plain, never rich text) and
// shows placeholder while it is empty and not focused.
#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class InputField : public Selectable {
 public:
  Handle<Text> textComponent;
  Handle<Graphic> placeholder;
  int characterLimit = 0;  // characters; 0 for no limit
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Sets the text (cut to the limit) and tells the listeners when it changed.
  void SetText(std::string text);
  bool isFocused() const { return focused_; }
  // Byte offset of the caret in the text.
  size_t caretPosition() const { return caret_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerDown(const PointerEventData& event) override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void TypeText(const std::string& typed);
  void EditKeys();
  void Show();

  std::string text_;
  size_t caret_ = 0;
  bool focused_ = false;
  int64_t focusFrame_ = -1;  // text typed before the focus is not for this field
};

}  // namespace engine

// InputField: focus, typing and display.
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Utf8.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void InputField::SetText(std::string text) {
  if (characterLimit > 0) {
    size_t i = 0;
    for (int count = 0; i < text.size() && count < characterLimit; ++count) utf8::Next(text, i);
    text.resize(i);
  }
  caret_ = std::min(caret_, text.size());
  if (text == text_) return;
  text_ = std::move(text);
  onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  focusFrame_ = time().frameCount();
  caret_ = text_.size();
  UiSystem::Of(engine()).SetSelected(this);
  Input::Of(engine()).SetTextInputActive(true);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  Input::Of(engine()).SetTextInputActive(false);
  UiSystem& ui = UiSystem::Of(engine());
  if (ui.selected() == this) ui.SetSelected(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(const PointerEventData& event) {
  Selectable::OnPointerDown(event);
  ActivateInputField();
}

void InputField::Update() {
  if (!focused_) return;
  if (UiSystem::Of(engine()).selected() != this || !IsInteractable()) {
    DeactivateInputField();  // pressed elsewhere
    return;
  }
  if (time().frameCount() == focusFrame_) return;
  const Input& input = Input::Of(engine());
  if (!input.inputString().empty()) TypeText(input.inputString());
  EditKeys();
}

void InputField::TypeText(const std::string& typed) {
  std::string insert;
  for (size_t i = 0; i < typed.size();) {
    const uint32_t cp = utf8::Next(typed, i);
    if (cp >= 32 && cp != 127) utf8::Append(insert, cp);  // no control characters on one line
  }
  if (characterLimit > 0) {
    const auto room =
        static_cast<size_t>(characterLimit) - std::min(static_cast<size_t>(characterLimit), utf8::Length(text_));
    size_t i = 0;
    for (size_t count = 0; i < insert.size() && count < room; ++count) utf8::Next(insert, i);
    insert.resize(i);
  }
  if (insert.empty()) return;
  std::string next = text_;
  next.insert(caret_, insert);
  caret_ += insert.size();
  SetText(std::move(next));
}

void InputField::EditKeys() {
  const Input& input = Input::Of(engine());
  if (input.GetKeyDown(KeyCode::Backspace) && caret_ > 0) {
    const size_t from = utf8::Previous(text_, caret_);
    std::string next = text_;
    next.erase(from, caret_ - from);
    caret_ = from;
    SetText(std::move(next));
  }
  if (input.GetKeyDown(KeyCode::Delete) && caret_ < text_.size()) {
    size_t to = caret_;
    utf8::Next(text_, to);
    std::string next = text_;
    next.erase(caret_, to - caret_);
    SetText(std::move(next));
  }
  if (input.GetKeyDown(KeyCode::LeftArrow)) caret_ = utf8::Previous(text_, caret_);
  if (input.GetKeyDown(KeyCode::RightArrow) && caret_ < text_.size()) utf8::Next(text_, caret_);
  if (input.GetKeyDown(KeyCode::Home)) caret_ = 0;
  if (input.GetKeyDown(KeyCode::End)) caret_ = text_.size();
  if (input.GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::LateUpdate() { Show(); }

void InputField::Show() {
  if (Text* shown = textComponent.Get()) {
    shown->richText = false;
    shown->text = text_;
    // The caret blinks about twice a second.
    const bool caretOn = focused_ && std::fmod(time().time(), 1.0f) < 0.5f;
    shown->caretIndex = caretOn ? static_cast<int>(caret_) : -1;
  }
  if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text_.empty() && !focused_);
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
  Show();
}

}  // namespace engine

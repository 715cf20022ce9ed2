// The key rows: building, the wait for a key and the binding it ends in.
#include "ui/KeyBindingRows.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/MenuWidgets.h"

namespace {
constexpr const char* kWaitText = "PRESS A KEY";
constexpr const char* kHintText = "Press a row's key to change it. Escape cancels.";
constexpr const char* kWaitHint = "Press the new key, or Escape to keep the old one.";
}  // namespace

KeyBindingRows& KeyBindingRows::Build(MenuWidgets& widgets, engine::Transform& parent) {
  engine::Image& plate = widgets.Plate("KeysWindow", parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {1040, 600}, {0, 0}},
                                       engine::Color::FromBytes(14, 18, 30, 255));
  engine::Transform& w = plate.transform();
  auto* rows = plate.gameObject().AddComponent<KeyBindingRows>();
  widgets.Label("Heading", w, {{0.5f, 1}, {0.5f, 1}, {600, 56}, {0, -10}}, "KEYS", 32, engine::TextAnchor::MiddleCenter,
                MenuWidgets::kTextColor, true);
  const engine::Handle<KeyBindingRows> handle(rows);
  for (size_t i = 0; i < KeyBindings::kActionCount; ++i) {
    const KeyBindings::ActionSpec& spec = KeyBindings::kActions[i];
    const float x = i < 6 ? 30.0f : 530.0f;
    const float y = -80.0f - 64.0f * static_cast<float>(i % 6);
    widgets.Label(std::string(spec.name) + "Caption", w, {{0, 1}, {0, 0.5f}, {230, 46}, {x, y}}, spec.caption, 20,
                  engine::TextAnchor::MiddleLeft, MenuWidgets::kDimText, true);
    engine::Button& key =
        widgets.Button(std::string("Key") + spec.name, w, {{0, 1}, {0, 0.5f}, {230, 46}, {x + 240, y}}, "",
                       [handle, action = spec.action] {
                         if (handle) handle->StartCapture(action);
                       });
    rows->values_[i] = key.gameObject().GetComponentInChildren<engine::Text>();
  }
  rows->hint_ = &widgets.Label("KeysHint", w, {{0, 0}, {0, 0.5f}, {980, 30}, {30, 110}}, kHintText, 18,
                               engine::TextAnchor::MiddleLeft, MenuWidgets::kDimText);
  widgets.Button("KeysBack", w, {{0.5f, 0}, {0.5f, 0}, {220, 56}, {0, 24}}, "BACK", [handle] {
    if (handle) handle->Back();
  });
  rows->Refresh();
  plate.gameObject().SetActive(false);
  return *rows;
}

void KeyBindingRows::Open() {
  gameObject().SetActive(true);
  Refresh();
}

bool KeyBindingRows::isOpen() const { return gameObject().activeSelf(); }

void KeyBindingRows::Back() {
  if (capturing()) return EndCapture();
  gameObject().SetActive(false);
}

void KeyBindingRows::StartCapture(KeyAction action) {
  capture_ = action;
  KeyBindings::SetCapturing(true, engine().time().frameCount());
  Refresh();
}

void KeyBindingRows::EndCapture() {
  capture_.reset();
  KeyBindings::SetCapturing(false, engine().time().frameCount());
  Refresh();
}

void KeyBindingRows::OnDisable() {
  if (capturing()) EndCapture();
}

std::string KeyBindingRows::KeyText(KeyAction action) const {
  if (capture_ == action) return kWaitText;
  return engine::KeyName(KeyBindings::Current().key(action));
}

void KeyBindingRows::Update() {
  if (!capture_) return;
  const engine::Input& input = engine::Input::Of(engine());
  for (int k = 0; k < engine::kKeyCodeCount; ++k) {
    const auto key = static_cast<engine::KeyCode>(k);
    if (!input.GetKeyDown(key)) continue;
    if (KeyBindings::Bindable(key)) {
      KeyBindings& bindings = KeyBindings::Current();
      bindings.Bind(*capture_, key);
      bindings.Save();
    }
    return EndCapture();  // Escape keeps the old key
  }
}

void KeyBindingRows::Refresh() {
  for (size_t i = 0; i < KeyBindings::kActionCount; ++i) {
    if (values_[i]) values_[i]->text = KeyText(KeyBindings::kActions[i].action);
  }
  if (hint_) hint_->text = capturing() ? kWaitHint : kHintText;
}

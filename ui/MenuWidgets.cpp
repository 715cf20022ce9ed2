// The menu scene's widget builders.
#include "ui/MenuWidgets.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {
constexpr float kRoundedUpTo = 96.0f;  // canvas units of height
}  // namespace

MenuWidgets::MenuWidgets(engine::Engine& engine)
    : engine_(engine),
      plate_(engine::ProceduralSprites::RoundedPlate(96, 48, 12.0f)),
      bold_(engine::Font::Load(engine::Font::kDefaultBoldPath)) {}

engine::RectTransform& MenuWidgets::Element(const std::string& name, engine::Transform& parent, const Place& place) {
  engine::GameObject* object = engine_.CreateObject(name, &parent);
  auto& rt = engine::RectTransform::Of(*object);
  rt.SetAnchor(place.anchor);
  rt.SetPivot(place.pivot);
  rt.SetSize(place.size);
  rt.SetAnchoredPosition(place.position);
  return rt;
}

engine::RectTransform& MenuWidgets::Fill(const std::string& name, engine::Transform& parent, float margin) {
  engine::GameObject* object = engine_.CreateObject(name, &parent);
  auto& rt = engine::RectTransform::Of(*object);
  rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rt.SetSizeDelta({-2.0f * margin, -2.0f * margin});
  rt.SetAnchoredPosition({0.0f, 0.0f});
  return rt;
}

engine::Image& MenuWidgets::Plate(const std::string& name, engine::Transform& parent, const Place& place,
                                  const engine::Color& color) {
  auto* image = Element(name, parent, place).gameObject().AddComponent<engine::Image>();
  // The rounded plate stretches with the element: only small ones keep round corners.
  image->sprite = place.size.y <= kRoundedUpTo ? plate_ : nullptr;
  image->color = color;
  return *image;
}

engine::Text& MenuWidgets::Label(const std::string& name, engine::Transform& parent, const Place& place,
                                 const std::string& text, int fontSize, engine::TextAnchor alignment,
                                 const engine::Color& color, bool bold) {
  engine::GameObject& object = Element(name, parent, place).gameObject();
  auto* label = object.AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  label->raycastTarget = false;
  if (bold) label->font = bold_;
  object.AddComponent<engine::Shadow>()->effectDistance = {1.5f, -1.5f};
  return *label;
}

engine::Button& MenuWidgets::Button(const std::string& name, engine::Transform& parent, const Place& place,
                                    const std::string& text, std::function<void()> onClick, const engine::Color& color,
                                    int fontSize) {
  engine::Image& plate = Plate(name, parent, place, color);
  auto* button = plate.gameObject().AddComponent<engine::Button>();
  if (onClick) button->onClick.AddListener(std::move(onClick));
  Label("Text", plate.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, place.size, {0.0f, 0.0f}}, text, fontSize,
        engine::TextAnchor::MiddleCenter, kTextColor, true);
  return *button;
}

engine::Text& MenuWidgets::Selector(const std::string& name, engine::Transform& parent, const Place& place,
                                    const std::string& caption, std::function<void(int)> onStep) {
  engine::RectTransform& row = Element(name, parent, place);
  const float h = place.size.y;
  Label("Caption", row.transform(), {{0.0f, 0.5f}, {0.0f, 0.5f}, {170.0f, h}, {0.0f, 0.0f}}, caption, 20,
        engine::TextAnchor::MiddleLeft, kDimText, true);
  Button("Back", row.transform(), {{0.0f, 0.5f}, {0.0f, 0.5f}, {h, h}, {175.0f, 0.0f}}, "<", [onStep] { onStep(-1); });
  Plate("ValuePlate", row.transform(),
        {{0.0f, 0.5f}, {0.0f, 0.5f}, {place.size.x - 240.0f - 2 * h, h}, {185.0f + h, 0.0f}},
        engine::Color::FromBytes(30, 38, 58, 255));
  engine::Text& value = Label("Value", row.transform(),
                              {{0.0f, 0.5f}, {0.0f, 0.5f}, {place.size.x - 240.0f - 2 * h, h}, {185.0f + h, 0.0f}}, "",
                              22, engine::TextAnchor::MiddleCenter, kTextColor, true);
  Button("Next", row.transform(), {{1.0f, 0.5f}, {1.0f, 0.5f}, {h, h}, {-45.0f, 0.0f}}, ">", [onStep] { onStep(+1); });
  return value;
}

engine::Toggle& MenuWidgets::Toggle(const std::string& name, engine::Transform& parent, const Place& place,
                                    const std::string& caption, std::function<void()> onChanged,
                                    engine::GameObject** offArtOut) {
  engine::Image& box = Plate(name, parent, place, kButton);
  auto* toggle = box.gameObject().AddComponent<engine::Toggle>();
  engine::Image& check =
      Plate("Checkmark", box.transform(),
            {{0.0f, 0.5f}, {0.0f, 0.5f}, {place.size.y - 12.0f, place.size.y - 12.0f}, {6.0f, 0.0f}}, kAccent);
  check.raycastTarget = false;
  toggle->graphic = &check;
  Label("Text", box.transform(),
        {{0.0f, 0.5f}, {0.0f, 0.5f}, {place.size.x - place.size.y, place.size.y}, {place.size.y + 2.0f, 0.0f}}, caption,
        18, engine::TextAnchor::MiddleLeft, kTextColor, true);
  // The "off" art: a grey veil over the switch while it is off.
  engine::Image& veil = Plate("Off", box.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, place.size, {0.0f, 0.0f}},
                              engine::Color::FromBytes(10, 12, 18, 120));
  veil.raycastTarget = false;
  if (offArtOut != nullptr) *offArtOut = &veil.gameObject();
  toggle->SetIsOnWithoutNotify(false);
  if (onChanged) toggle->onValueChanged.AddListener([onChanged](bool) { onChanged(); });
  return *toggle;
}

engine::InputField& MenuWidgets::InputField(const std::string& name, engine::Transform& parent, const Place& place,
                                            const std::string& placeholder, int characterLimit) {
  engine::Image& box = Plate(name, parent, place, engine::Color::FromBytes(236, 238, 244, 255));
  auto* field = box.gameObject().AddComponent<engine::InputField>();
  const Place inner{{0.5f, 0.5f}, {0.5f, 0.5f}, {place.size.x - 24.0f, place.size.y}, {0.0f, 0.0f}};
  engine::Text& hint = Label("Placeholder", box.transform(), inner, placeholder, 20, engine::TextAnchor::MiddleLeft,
                             engine::Color::FromBytes(120, 124, 136, 255));
  engine::Text& text = Label("Text", box.transform(), inner, "", 22, engine::TextAnchor::MiddleLeft,
                             engine::Color::FromBytes(20, 24, 34, 255));
  text.richText = false;
  text.gameObject().GetComponent<engine::Shadow>()->effectColor = engine::kClear;
  hint.gameObject().GetComponent<engine::Shadow>()->effectColor = engine::kClear;
  field->textComponent = &text;
  field->placeholder = &hint;
  field->characterLimit = characterLimit;
  return *field;
}

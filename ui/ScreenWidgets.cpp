// Building the profile's screens.
#include "ui/ScreenWidgets.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"

namespace screen_widgets {

namespace {
constexpr int kScreenSortingOrder = 100;  // over the lobby's and the match's interfaces

// Top-left placement in the parent, y measured downwards as a layout reads.
engine::RectTransform& Place(engine::GameObject& object, engine::Vector2 position, engine::Vector2 size) {
  auto& rect = engine::RectTransform::Of(object);
  rect.SetAnchor({0.0f, 1.0f});
  rect.SetPivot({0.0f, 1.0f});
  rect.SetSize(size);
  rect.SetAnchoredPosition({position.x, -position.y});
  return rect;
}
}  // namespace

engine::GameObject* MakeScreen(engine::Engine& engine, const std::string& name, engine::Color backdrop) {
  engine::GameObject* root = engine.CreateObject(name);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = kScreenSortingOrder;
  canvas->referenceResolution = {1280.0f, 720.0f};
  canvas->fitReference = true;
  engine::GameObject* back = engine.CreateObject("Backdrop", &root->transform());
  auto& rect = engine::RectTransform::Of(*back);
  rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  back->AddComponent<engine::Image>()->color = backdrop;
  return root;
}

engine::Text* AddText(engine::GameObject& parent, const std::string& name, const std::string& text, int fontSize,
                      engine::Vector2 position, engine::Vector2 size, engine::TextAnchor alignment) {
  engine::GameObject* object = parent.engine().CreateObject(name, &parent.transform());
  Place(*object, position, size);
  auto* label = object->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->raycastTarget = false;
  return label;
}

engine::GameObject* AddCloseButton(engine::GameObject& parent, std::function<void()> onClose) {
  engine::GameObject* object = parent.engine().CreateObject("CloseButton", &parent.transform());
  auto& rect = engine::RectTransform::Of(*object);
  rect.SetAnchor({1.0f, 1.0f});
  rect.SetPivot({1.0f, 1.0f});
  rect.SetSize({72.0f, 72.0f});
  rect.SetAnchoredPosition({-24.0f, -24.0f});
  auto* plate = object->AddComponent<engine::Image>();
  plate->sprite = engine::ProceduralSprites::Circle(96);
  plate->color = {0.1f, 0.1f, 0.1f, 0.85f};
  engine::GameObject* cross = parent.engine().CreateObject("Cross", &object->transform());
  auto& crossRect = engine::RectTransform::Of(*cross);
  crossRect.SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
  crossRect.SetSizeDelta({0.0f, 0.0f});
  auto* icon = cross->AddComponent<engine::Image>();
  icon->sprite = engine::ProceduralSprites::Icon(engine::IconShape::Cross, 64);
  icon->raycastTarget = false;
  object->AddComponent<engine::Button>()->onClick.AddListener(std::move(onClose));
  return object;
}

engine::Color ParseColour(const std::string& text, engine::Color fallback) {
  if (text.size() != 7 || text[0] != '#') return fallback;
  auto channel = [&](size_t at) -> int {
    int value = 0;
    for (size_t i = at; i < at + 2; ++i) {
      const char c = text[i];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return -1;
      value = value * 16 + digit;
    }
    return value;
  };
  const int r = channel(1), g = channel(3), b = channel(5);
  if (r < 0 || g < 0 || b < 0) return fallback;
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

}  // namespace screen_widgets

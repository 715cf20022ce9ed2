// MenuWidgets: builds the menu scene's interface elements in code: plates,
// labels, buttons, arrow selectors, toggles and input fields, in one look (dark
// plates, light text, orange for the main actions). Every element is placed by
// anchor, pivot, size and anchored position in canvas units.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class Engine;
class GameObject;
class Transform;
class Button;
class Image;
class InputField;
class RectTransform;
class Sprite;
class Text;
class Toggle;
}  // namespace engine

class MenuWidgets {
 public:
  struct Place {
    engine::Vector2 anchor{0.5f};
    engine::Vector2 pivot{0.5f};
    engine::Vector2 size{100.0f};
    engine::Vector2 position{0.0f};
  };
  static inline const engine::Color kPlate = engine::Color::FromBytes(18, 24, 38, 225);
  static inline const engine::Color kButton = engine::Color::FromBytes(52, 66, 96, 255);
  static inline const engine::Color kAccent = engine::Color::FromBytes(232, 128, 40, 255);
  static inline const engine::Color kTextColor = engine::Color::FromBytes(236, 238, 244, 255);
  static inline const engine::Color kDimText = engine::Color::FromBytes(170, 178, 196, 255);

  explicit MenuWidgets(engine::Engine& engine);

  // An empty element.
  engine::RectTransform& Element(const std::string& name, engine::Transform& parent, const Place& place);
  // An element stretched over its parent, inset by margin on every side.
  engine::RectTransform& Fill(const std::string& name, engine::Transform& parent, float margin = 0.0f);
  engine::Image& Plate(const std::string& name, engine::Transform& parent, const Place& place,
                       const engine::Color& color = kPlate);
  engine::Text& Label(const std::string& name, engine::Transform& parent, const Place& place, const std::string& text,
                      int fontSize, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                      const engine::Color& color = kTextColor, bool bold = false);
  engine::Button& Button(const std::string& name, engine::Transform& parent, const Place& place,
                         const std::string& text, std::function<void()> onClick, const engine::Color& color = kButton,
                         int fontSize = 22);
  // "<  value  >": two arrow buttons calling onStep with -1 and +1 around a value text.
  engine::Text& Selector(const std::string& name, engine::Transform& parent, const Place& place,
                         const std::string& caption, std::function<void(int)> onStep);
  // A switch with its caption; offArt (a grey cover) is returned through offArtOut.
  engine::Toggle& Toggle(const std::string& name, engine::Transform& parent, const Place& place,
                         const std::string& caption, std::function<void()> onChanged, engine::GameObject** offArtOut);
  engine::InputField& InputField(const std::string& name, engine::Transform& parent, const Place& place,
                                 const std::string& placeholder, int characterLimit);

  std::shared_ptr<engine::Sprite> plateSprite() const { return plate_; }
  std::shared_ptr<engine::Font> boldFont() const { return bold_; }

 private:
  engine::Engine& engine_;
  std::shared_ptr<engine::Sprite> plate_;
  std::shared_ptr<engine::Font> bold_;
};

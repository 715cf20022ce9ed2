// Procedural weapon pictures.
#include "ui/WeaponPictures.h"

#include <array>
#include <initializer_list>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr std::array<std::string_view, WeaponPictures::kCount> kNames = {
    "UMP 40", "AKM", "Thompson", "Assault Rifle", "UZI", "Shotgun", "L11A3", "rpg", "PDR", "Thumper", "Minigun"};

// One shape in a 160 x 64 box, origin at the bottom-left corner; wood parts are brown.
struct Part {
  float x, y, w, h;
  bool wood = false;
};

using Shape = std::initializer_list<Part>;

const Shape kShapes[WeaponPictures::kCount] = {
    // UMP 40: square body, short barrel, straight magazine, folding stock.
    {{40, 30, 70, 18}, {110, 36, 28, 5}, {62, 8, 12, 22}, {44, 14, 10, 16}, {8, 34, 32, 6}},
    // AKM: wooden stock and grip, curved magazine, long barrel.
    {{50, 32, 60, 14},
     {110, 38, 44, 4},
     {72, 10, 12, 22},
     {84, 14, 8, 18},
     {8, 26, 42, 12, true},
     {52, 16, 10, 16, true}},
    // Thompson: drum magazine, wooden stock and fore grip.
    {{46, 32, 64, 14}, {110, 38, 30, 5}, {64, 8, 26, 24}, {10, 26, 36, 12, true}, {96, 22, 10, 10, true}},
    // Assault Rifle: carry handle, long barrel, magazine.
    {{46, 30, 68, 16}, {114, 36, 40, 4}, {60, 46, 40, 6}, {70, 8, 12, 22}, {10, 28, 36, 12}, {50, 14, 10, 16}},
    // UZI: compact body with the magazine in the grip.
    {{50, 34, 64, 16}, {114, 40, 16, 5}, {70, 6, 12, 28}},
    // Shotgun: long barrel over a pump, wooden stock.
    {{56, 34, 40, 12}, {96, 40, 58, 5}, {100, 32, 34, 7, true}, {8, 26, 48, 12, true}},
    // L11A3: long barrel, scope on top, bipod stock.
    {{50, 30, 60, 12}, {110, 34, 46, 4}, {60, 46, 40, 9}, {8, 26, 42, 10}, {66, 14, 10, 16}},
    // rpg: a tube with the warhead out in front.
    {{14, 30, 104, 10}, {118, 26, 30, 18}, {48, 12, 10, 18}, {76, 12, 10, 18}},
    // PDR: bullpup block with a short barrel.
    {{40, 28, 80, 22}, {120, 36, 20, 5}, {56, 10, 12, 18}},
    // Thumper: a fat short barrel and a wooden stock.
    {{56, 30, 40, 16}, {96, 32, 44, 12}, {8, 24, 48, 12, true}, {62, 14, 10, 16}},
    // Minigun: a bundle of barrels and a box.
    {{20, 24, 50, 28}, {70, 44, 82, 4}, {70, 36, 82, 4}, {70, 28, 82, 4}, {36, 6, 16, 18}},
};

const engine::Color kMetal = engine::Color::FromBytes(58, 62, 70);
const engine::Color kWood = engine::Color::FromBytes(122, 78, 42);

}  // namespace

int WeaponPictures::IndexOf(std::string_view weaponName) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == weaponName) return static_cast<int>(i);
  }
  return -1;
}

engine::GameObject& WeaponPictures::Build(engine::Engine& engine, engine::Transform& parent) {
  engine::GameObject* set = engine.CreateObject("Pictures", &parent);
  engine::RectTransform& setRect = engine::RectTransform::Of(*set);
  setRect.SetAnchor({0.0f, 0.5f});
  setRect.SetPivot({0.0f, 0.5f});
  setRect.SetSize({160.0f, 64.0f});
  setRect.SetAnchoredPosition({12.0f, 0.0f});
  const auto white = engine::ProceduralSprites::White();
  for (int i = 0; i < kCount; ++i) {
    engine::GameObject* picture = engine.CreateObject(std::string(kNames[static_cast<size_t>(i)]), &set->transform());
    engine::RectTransform& rect = engine::RectTransform::Of(*picture);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    for (const Part& part : kShapes[i]) {
      engine::GameObject* piece = engine.CreateObject("Part", &picture->transform());
      engine::RectTransform& at = engine::RectTransform::Of(*piece);
      at.SetAnchor({0, 0});
      at.SetPivot({0, 0});
      at.SetSize({part.w, part.h});
      at.SetAnchoredPosition({part.x, part.y});
      auto* image = piece->AddComponent<engine::Image>();
      image->sprite = white;
      image->color = part.wood ? kWood : kMetal;
      image->raycastTarget = false;
    }
    picture->SetActive(false);
  }
  return *set;
}

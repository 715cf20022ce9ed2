// ProceduralSprites: interface pictures drawn in code, so the game needs no art
// files: a white square, circles, rings, rounded plates and simple icons. White
// on transparent, with smooth edges; tint them with the image colour.
//
// Each call builds a new sprite; callers keep the ones they reuse.
#pragma once

#include <memory>

#include "engine/ui/Sprite.h"

namespace engine {

enum class IconShape {
  Play,   // a triangle pointing right (next, play)
  Back,   // a triangle pointing left
  Cross,  // an X (close, cancel)
  Plus,
  Check,      // a tick mark
  ArrowUp,    // an arrow (jump)
  Crosshair,  // a ring with four ticks (aim, fire)
  Bars,       // three horizontal bars (menu)
  Reload,     // an open ring with an arrow head
};

class ProceduralSprites {
 public:
  static std::shared_ptr<Sprite> White(int size = 4);
  static std::shared_ptr<Sprite> Circle(int diameter = 64);
  static std::shared_ptr<Sprite> Ring(int diameter = 64, float thickness = 6.0f);
  static std::shared_ptr<Sprite> RoundedPlate(int width = 128, int height = 64, float radius = 16.0f);
  // A band along a circle of `radius` pixels whose centre lies below the picture's
  // middle, so the picture's top edge is the arc's outer rim at the middle: a
  // piece of a ring around a point `radius` pixels under it. `thickness` in pixels.
  static std::shared_ptr<Sprite> Arc(int width = 128, int height = 24, float radius = 156.0f, float thickness = 7.0f);
  static std::shared_ptr<Sprite> Icon(IconShape shape, int size = 64);
};

}  // namespace engine

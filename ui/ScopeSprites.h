// ScopeSprites: the scope overlay pictures that weapons name in
// GameSettings::currentScopeTexture, drawn in code: black with a clear round lens
// and thin cross hairs, twice as wide as high. One picture per name, built on
// first use and kept for the process. Frame thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

class ScopeSprites {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 512;

  // The picture of a name; none for the empty name.
  static std::shared_ptr<engine::Sprite> Find(const std::string& name);
};

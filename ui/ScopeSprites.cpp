// Scope overlay pictures.
#include "ui/ScopeSprites.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

std::shared_ptr<engine::Sprite> BuildScope(const std::string& name) {
  auto texture = engine::Texture::Create(ScopeSprites::kWidth, ScopeSprites::kHeight, engine::kBlack);
  const float cx = ScopeSprites::kWidth / 2.0f;
  const float cy = ScopeSprites::kHeight / 2.0f;
  const float radius = ScopeSprites::kHeight * 0.47f;
  for (int y = 0; y < ScopeSprites::kHeight; ++y) {
    for (int x = 0; x < ScopeSprites::kWidth; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx;
      const float dy = static_cast<float>(y) + 0.5f - cy;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d > radius + 1.0f) continue;
      const bool hair = std::fabs(dx) < 1.0f || std::fabs(dy) < 1.0f;
      // Clear lens with a soft rim; the cross hairs stay black.
      const float alpha = hair ? 1.0f : std::clamp(d - radius, 0.0f, 1.0f);
      texture->SetPixel(x, y, {0.0f, 0.0f, 0.0f, alpha});
    }
  }
  texture->Apply();
  return engine::Sprite::Create(texture, name);
}

}  // namespace

std::shared_ptr<engine::Sprite> ScopeSprites::Find(const std::string& name) {
  if (name.empty()) return nullptr;
  static std::map<std::string, std::shared_ptr<engine::Sprite>> built;
  auto& sprite = built[name];
  if (!sprite) sprite = BuildScope(name);
  return sprite;
}

// Sprite: a rectangle of a texture used as an interface picture.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;  // pixels of the texture, bottom-left origin

  float width() const { return rect.width; }
  float height() const { return rect.height; }
  Vector2 uvMin() const {
    return texture
               ? Vector2(rect.x / static_cast<float>(texture->width()), rect.y / static_cast<float>(texture->height()))
               : Vector2(0.0f);
  }
  Vector2 uvMax() const {
    return texture ? Vector2(rect.xMax() / static_cast<float>(texture->width()),
                             rect.yMax() / static_cast<float>(texture->height()))
                   : Vector2(1.0f);
  }

  // The whole texture as a sprite.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, std::string name = {}) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite->texture = std::move(texture);
    return sprite;
  }
};

}  // namespace engine

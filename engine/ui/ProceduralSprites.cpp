// ProceduralSprites: shapes rasterised by supersampled inside tests.
#include "engine/ui/ProceduralSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

using Inside = std::function<bool(Vector2)>;  // p in 0..1 on both axes, y up

std::shared_ptr<Sprite> Rasterise(int width, int height, const Inside& inside, const char* name) {
  constexpr int kSamples = 4;  // per axis
  auto texture = Texture::Create(width, height, kClear);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Vector2 p{
              (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(width),
              (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(height)};
          hits += inside(p) ? 1 : 0;
        }
      }
      texture->SetPixel(x, y, {1.0f, 1.0f, 1.0f, static_cast<float>(hits) / (kSamples * kSamples)});
    }
  }
  return Sprite::Create(texture, name);
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / std::max(1e-9f, glm::dot(ab, ab)), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  auto side = [](Vector2 p1, Vector2 p2, Vector2 q) {
    return (p2.x - p1.x) * (q.y - p1.y) - (p2.y - p1.y) * (q.x - p1.x);
  };
  const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

bool InRing(Vector2 p, float radius, float halfWidth) {
  return std::fabs(glm::length(p - Vector2(0.5f)) - radius) <= halfWidth;
}

Inside IconTest(IconShape shape) {
  constexpr float kStroke = 0.06f;  // half the stroke width
  switch (shape) {
    case IconShape::Play: return [](Vector2 p) { return InTriangle(p, {0.25f, 0.15f}, {0.25f, 0.85f}, {0.85f, 0.5f}); };
    case IconShape::Back: return [](Vector2 p) { return InTriangle(p, {0.75f, 0.15f}, {0.75f, 0.85f}, {0.15f, 0.5f}); };
    case IconShape::Cross:
      return [](Vector2 p) {
        return SegmentDistance(p, {0.2f, 0.2f}, {0.8f, 0.8f}) <= kStroke ||
               SegmentDistance(p, {0.2f, 0.8f}, {0.8f, 0.2f}) <= kStroke;
      };
    case IconShape::Plus:
      return [](Vector2 p) {
        return SegmentDistance(p, {0.5f, 0.15f}, {0.5f, 0.85f}) <= kStroke ||
               SegmentDistance(p, {0.15f, 0.5f}, {0.85f, 0.5f}) <= kStroke;
      };
    case IconShape::Check:
      return [](Vector2 p) {
        return SegmentDistance(p, {0.15f, 0.5f}, {0.4f, 0.22f}) <= kStroke ||
               SegmentDistance(p, {0.4f, 0.22f}, {0.85f, 0.8f}) <= kStroke;
      };
    case IconShape::ArrowUp:
      return [](Vector2 p) {
        return InTriangle(p, {0.15f, 0.5f}, {0.85f, 0.5f}, {0.5f, 0.88f}) ||
               SegmentDistance(p, {0.5f, 0.12f}, {0.5f, 0.55f}) <= kStroke * 1.5f;
      };
    case IconShape::Crosshair:
      return [](Vector2 p) {
        if (InRing(p, 0.3f, kStroke * 0.6f)) return true;
        return SegmentDistance(p, {0.5f, 0.05f}, {0.5f, 0.3f}) <= kStroke * 0.6f ||
               SegmentDistance(p, {0.5f, 0.7f}, {0.5f, 0.95f}) <= kStroke * 0.6f ||
               SegmentDistance(p, {0.05f, 0.5f}, {0.3f, 0.5f}) <= kStroke * 0.6f ||
               SegmentDistance(p, {0.7f, 0.5f}, {0.95f, 0.5f}) <= kStroke * 0.6f;
      };
    case IconShape::Bars:
      return [](Vector2 p) {
        for (float y : {0.28f, 0.5f, 0.72f}) {
          if (SegmentDistance(p, {0.2f, y}, {0.8f, y}) <= kStroke) return true;
        }
        return false;
      };
    case IconShape::Reload:
      return [](Vector2 p) {
        const Vector2 d = p - Vector2(0.5f);
        const bool gap = d.x > 0.0f && d.y > 0.0f && d.y < d.x * 1.2f;  // the open part of the ring
        if (!gap && InRing(p, 0.3f, kStroke)) return true;
        return InTriangle(p, {0.62f, 0.5f}, {0.95f, 0.5f}, {0.8f, 0.3f});
      };
  }
  return [](Vector2) { return false; };
}

}  // namespace

std::shared_ptr<Sprite> ProceduralSprites::White(int size) {
  return Sprite::Create(Texture::Create(std::max(1, size), std::max(1, size), kWhite), "White");
}

std::shared_ptr<Sprite> ProceduralSprites::Circle(int diameter) {
  return Rasterise(
      diameter, diameter, [](Vector2 p) { return glm::length(p - Vector2(0.5f)) <= 0.5f; }, "Circle");
}

std::shared_ptr<Sprite> ProceduralSprites::Ring(int diameter, float thickness) {
  const float half = 0.5f * thickness / static_cast<float>(std::max(1, diameter));
  return Rasterise(
      diameter, diameter, [half](Vector2 p) { return InRing(p, 0.5f - half, half); }, "Ring");
}

std::shared_ptr<Sprite> ProceduralSprites::RoundedPlate(int width, int height, float radius) {
  const auto w = static_cast<float>(std::max(1, width));
  const auto h = static_cast<float>(std::max(1, height));
  const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
  return Rasterise(
      width, height,
      [w, h, r](Vector2 p) {
        // Distance to the inner rectangle shrunk by the radius, in pixels.
        const Vector2 q = glm::abs(Vector2(p.x * w, p.y * h) - Vector2(w, h) * 0.5f) - (Vector2(w, h) * 0.5f - r);
        return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) <= r;
      },
      "RoundedPlate");
}

std::shared_ptr<Sprite> ProceduralSprites::Arc(int width, int height, float radius, float thickness) {
  const auto w = static_cast<float>(std::max(1, width));
  const auto h = static_cast<float>(std::max(1, height));
  return Rasterise(
      width, height,
      [w, h, radius, thickness](Vector2 p) {
        const Vector2 pixel(p.x * w - w * 0.5f, p.y * h - (h - 1.0f - radius));
        const float fromRim = radius - glm::length(pixel);
        return fromRim >= 0.0f && fromRim <= thickness;
      },
      "Arc");
}

std::shared_ptr<Sprite> ProceduralSprites::Icon(IconShape shape, int size) {
  return Rasterise(size, size, IconTest(shape), "Icon");
}

}  // namespace engine

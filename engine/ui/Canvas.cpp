// Canvas: screen cover and scale.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::OnEnable() {
  UpdateRoot();
  UiSystem::Of(engine()).Add(this);
}

void Canvas::OnDisable() { UiSystem::Of(engine()).Remove(this); }

float Canvas::scale() const {
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  const float widthRatio = static_cast<float>(pixelWidth()) / referenceResolution.x;
  const float heightRatio = static_cast<float>(pixelHeight()) / referenceResolution.y;
  if (fitReference) return std::min(widthRatio, heightRatio);
  const float logWidth = std::log2(widthRatio);
  const float logHeight = std::log2(heightRatio);
  return std::exp2(logWidth + (logHeight - logWidth) * math::Clamp01(matchWidthOrHeight));
}

Rect Canvas::area() const {
  const Screen& screen = Screen::Of(engine());
  const float width = static_cast<float>(screen.width());
  const float height = static_cast<float>(screen.height());
  const bool letterbox = fitReference && referenceResolution.x > referenceResolution.y && height > width;
  if (!letterbox) return {0.0f, 0.0f, width, height};
  const float band = std::round(width * referenceResolution.y / referenceResolution.x);
  return {0.0f, std::floor((height - band) * 0.5f), width, band};
}

int Canvas::pixelWidth() const { return static_cast<int>(area().width); }
int Canvas::pixelHeight() const { return static_cast<int>(area().height); }

Vector2 Canvas::size() const {
  return Vector2(static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight())) / scale();
}

bool Canvas::isRootCanvas() const { return transform().parent() == nullptr; }

void Canvas::UpdateRoot() {
  if (!isRootCanvas()) return;
  const float s = scale();
  const Vector2 centre = area().center();
  transform().SetLocalPosition({centre.x, centre.y, 0.0f});
  transform().SetLocalRotation(math::kIdentity);
  transform().SetLocalScale({s, s, 1.0f});
}

}  // namespace engine

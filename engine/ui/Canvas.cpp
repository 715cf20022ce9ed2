// Canvas: screen cover and scale.
#include "engine/ui/Canvas.h"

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
  const float logWidth = std::log2(static_cast<float>(pixelWidth()) / referenceResolution.x);
  const float logHeight = std::log2(static_cast<float>(pixelHeight()) / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * math::Clamp01(matchWidthOrHeight));
}

int Canvas::pixelWidth() const { return Screen::Of(engine()).width(); }
int Canvas::pixelHeight() const { return Screen::Of(engine()).height(); }

Vector2 Canvas::size() const {
  return Vector2(static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight())) / scale();
}

bool Canvas::isRootCanvas() const { return transform().parent() == nullptr; }

void Canvas::UpdateRoot() {
  if (!isRootCanvas()) return;
  const float s = scale();
  transform().SetLocalPosition(
      {static_cast<float>(pixelWidth()) * 0.5f, static_cast<float>(pixelHeight()) * 0.5f, 0.0f});
  transform().SetLocalRotation(math::kIdentity);
  transform().SetLocalScale({s, s, 1.0f});
}

}  // namespace engine

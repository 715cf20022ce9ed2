// Camera: projection, viewport and screen conversions, culling by layer.
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Camera::OnEnable() { RenderWorld::Of(engine()).Add(this); }
void Camera::OnDisable() { RenderWorld::Of(engine()).Remove(this); }

Camera* Camera::Main(Engine& engine) {
  for (Camera* camera : RenderWorld::Of(engine).cameras()) {
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}

Rect Camera::pixelRect() const {
  Screen& screen = Screen::Of(engine());
  const auto w = static_cast<float>(screen.width());
  const auto h = static_cast<float>(screen.height());
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Matrix4 Camera::worldToCameraMatrix() const {
  // Scale never affects a view.
  const Matrix4 cameraToWorld =
      glm::translate(Matrix4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(cameraToWorld);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
  const Vector4 clip = projectionMatrix() * view;
  // A point in the camera's own plane has no projection; keep the sign and stay finite.
  float w = clip.w;
  if (std::fabs(w) < math::kEpsilon) w = w < 0.0f ? -math::kEpsilon : math::kEpsilon;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

namespace {
// Direction in camera space through a viewport point, with z = 1.
Vector3 ViewDirection(const Camera& camera, const Vector2& viewport) {
  const float tanHalf = std::tan(camera.fieldOfView * 0.5f * math::kDeg2Rad);
  return {(viewport.x * 2.0f - 1.0f) * tanHalf * camera.aspect(), (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f};
}
}  // namespace

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const Vector3 local = ViewDirection(*this, {viewport.x, viewport.y}) * viewport.z;
  return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const Rect r = pixelRect();
  if (r.width <= 0.0f || r.height <= 0.0f) return transform().position();
  return ViewportToWorldPoint({(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z});
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
  const Vector3 local = ViewDirection(*this, viewport);
  const Vector3 origin = transform().position() + transform().rotation() * (local * nearClipPlane);
  return {origin, math::Normalized(transform().rotation() * local)};
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  const Rect r = pixelRect();
  if (r.width <= 0.0f || r.height <= 0.0f) return {transform().position(), transform().forward()};
  return ViewportPointToRay({(screen.x - r.x) / r.width, (screen.y - r.y) / r.height});
}

bool Camera::ShouldDraw(const MeshRenderer& renderer) const {
  const int layer = renderer.gameObject().layer;
  if (layer < 0 || layer >= kLayerCount) return false;
  if ((cullingMask & (1u << layer)) == 0) return false;
  const float limit = layerCullDistances[static_cast<size_t>(layer)];
  if (limit <= 0.0f) return true;
  return math::Distance(transform().position(), renderer.worldBounds().center()) <= limit;
}

}  // namespace engine

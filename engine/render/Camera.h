// Camera: a perspective view of the scene from its object's transform, looking
// along +Z with +Y up (left-handed).
//
// Projection works headless (bots and tests project points and cast screen rays
// without a window); the screen size comes from the engine's Screen. Viewport
// coordinates run 0..1 from the bottom-left of the camera's rect; screen
// coordinates are pixels from the bottom-left of the screen; the z of a projected
// point is its distance in front of the camera along its forward axis (negative
// behind it).
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/render/Bounds.h"
#include "engine/render/CameraClearFlags.h"

namespace engine {

class MeshRenderer;

class Camera : public Component {
 public:
  static constexpr int kLayerCount = 32;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Per layer: objects farther than this are not drawn; 0 means the far plane.
  std::array<float, kLayerCount> layerCullDistances{};
  uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn
  float depth = 0.0f;                  // cameras draw in increasing depth
  CameraClearFlags clearFlags = CameraClearFlags::Sky;
  Color backgroundColor = Color::FromBytes(49, 77, 121);
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised part of the screen drawn into

  // The first enabled camera tagged "MainCamera", or none.
  static Camera* Main(Engine& engine);

  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  Matrix4 projectionMatrix() const;
  Matrix4 worldToCameraMatrix() const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // z is the distance in front of the camera.
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  // From the near plane through the point, direction of unit length.
  Ray ViewportPointToRay(const Vector2& viewport) const;
  Ray ScreenPointToRay(const Vector2& screen) const;

  // Whether the renderer is on a drawn layer and within its layer's cull distance.
  bool ShouldDraw(const MeshRenderer& renderer) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

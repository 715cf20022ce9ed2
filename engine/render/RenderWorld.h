// RenderWorld: what the scene holds for drawing: the enabled cameras, mesh
// renderers and lights (they enter when enabled and leave when disabled), and the
// scene-wide render settings. Kept headless too, so that projection, culling and
// light choices are the same with or without a window.
//
// One instance per engine, an engine subsystem (RenderWorld::Of); frame thread only.
// Components are held by raw pointer between their OnEnable and OnDisable.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/RenderSettings.h"

namespace engine {

class Engine;
class Camera;
class MeshRenderer;
class Light;

class RenderWorld {
 public:
  static RenderWorld& Of(Engine& engine);

  RenderSettings settings;
  // Written by the renderer after each frame it draws (headless: none drawn): the
  // wall-clock time of drawing and presenting it, in milliseconds.
  int64_t framesDrawn = 0;
  double lastDrawMilliseconds = 0.0;

  // Cameras in drawing order: increasing depth, then order of enabling.
  std::vector<Camera*> cameras() const;
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<Light*>& lights() const { return lights_; }

  void Add(Camera* camera) { cameras_.push_back(camera); }
  void Remove(Camera* camera) { std::erase(cameras_, camera); }
  void Add(MeshRenderer* renderer) { renderers_.push_back(renderer); }
  void Remove(MeshRenderer* renderer) { std::erase(renderers_, renderer); }
  void Add(Light* light) { lights_.push_back(light); }
  void Remove(Light* light) { std::erase(lights_, light); }

 private:
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<Light*> lights_;
};

}  // namespace engine

// RenderWorld: the registry of drawable components.
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace engine {

RenderWorld& RenderWorld::Of(Engine& engine) {
  if (RenderWorld* world = engine.FindSubsystem<RenderWorld>()) return *world;
  return engine.AddSubsystem<RenderWorld>();
}

std::vector<Camera*> RenderWorld::cameras() const {
  std::vector<Camera*> sorted = cameras_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return sorted;
}

}  // namespace engine

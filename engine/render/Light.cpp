// Light: joins the render world while enabled.
#include "engine/render/Light.h"

#include "engine/render/RenderWorld.h"

namespace engine {

void Light::OnEnable() { RenderWorld::Of(engine()).Add(this); }
void Light::OnDisable() { RenderWorld::Of(engine()).Remove(this); }

}  // namespace engine

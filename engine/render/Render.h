// The render layer as game code uses it: cameras, mesh renderers with procedural
// meshes and materials, lights, and the scene's render settings. None of these
// needs a window; the renderer that draws them is opened by the application.
#pragma once

#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"

// Which OpenGL the window's context speaks. The renderer's shaders and calls are
// the common part of both, so the pictures are the same on either.
#pragma once

namespace engine {

enum class GraphicsApi {
  PlatformDefault,  // OpenGL ES on phones and tablets (or a build with VANTORQ_OPENGL_ES), else desktop
  OpenGl,           // desktop OpenGL 3.3 core
  OpenGlEs,         // OpenGL ES 3.0
};

}  // namespace engine

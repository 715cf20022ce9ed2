// The version line and precisions that one shader text needs on each context.
#include "engine/render/internal/ShaderSources.h"

namespace engine::shaders {

std::string WithVersionLine(const char* source, GraphicsApi api) {
  // ES has no default float precision in fragment shaders; highp is what the
  // desktop computes in, and every ES 3.0 device has it. Samplers read 8-bit
  // textures, for which mediump is exact.
  static constexpr const char* kEs =
      "#version 300 es\n"
      "precision highp float;\n"
      "precision highp int;\n"
      "precision mediump sampler2D;\n";
  static constexpr const char* kDesktop = "#version 330 core\n";
  return std::string(api == GraphicsApi::OpenGlEs ? kEs : kDesktop) + "#line 1\n" + source;
}

}  // namespace engine::shaders

// GlApi: entry points looked up through SDL.
#include "engine/render/internal/GlApi.h"

#include <SDL2/SDL.h>

namespace engine::gl {

bool Api::Load(const char** missing) {
#define VANTORQ_GL_LOAD(name)                                            \
  name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress(#name)); \
  if (name == nullptr) {                                                 \
    *missing = #name;                                                    \
    return false;                                                        \
  }
  VANTORQ_GL_FUNCTIONS(VANTORQ_GL_LOAD)
#undef VANTORQ_GL_LOAD
  return true;
}

}  // namespace engine::gl

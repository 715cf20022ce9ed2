// PngWriter: writes a texture (rows bottom first) as a PNG file, top row first.
#pragma once

#include <string>

#include "engine/render/Texture.h"

namespace engine {

class PngWriter {
 public:
  // False, and an error line, when the file cannot be written.
  static bool Write(const Texture& texture, const std::string& path);
};

}  // namespace engine

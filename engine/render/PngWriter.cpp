// PngWriter: stb_image_write with the rows turned over.
#include "engine/render/PngWriter.h"

#include <cstring>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

bool PngWriter::Write(const Texture& texture, const std::string& path) {
  const auto rowBytes = static_cast<size_t>(texture.width()) * 4;
  std::vector<uint8_t> flipped(texture.data().size());
  for (int y = 0; y < texture.height(); ++y) {
    std::memcpy(flipped.data() + static_cast<size_t>(y) * rowBytes,
                texture.data().data() + static_cast<size_t>(texture.height() - 1 - y) * rowBytes, rowBytes);
  }
  if (stbi_write_png(path.c_str(), texture.width(), texture.height(), 4, flipped.data(), static_cast<int>(rowBytes)) ==
      0) {
    Log::Error("PngWriter: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace engine

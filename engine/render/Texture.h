// Texture: an RGBA picture with 8 bits per channel, kept in memory so that it can
// be built and read headless; the renderer uploads it when its revision changes.
//
// Row 0 is the bottom row (texture coordinate v = 0). Shared by materials and
// sprites through std::shared_ptr; frame thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

class Texture {
 public:
  Texture(int width, int height, Color fill = kWhite);
  static std::shared_ptr<Texture> Create(int width, int height, Color fill = kWhite) {
    return std::make_shared<Texture>(width, height, fill);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  // Out-of-range pixels read as clear and are not written.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  // 4 bytes per pixel, rows bottom first.
  const std::vector<uint8_t>& data() const { return data_; }
  std::vector<uint8_t>& mutableData() { return data_; }
  // Marks the pixels changed, so that the renderer uploads them again.
  void Apply() { ++revision_; }
  uint64_t revision() const { return revision_; }

  FilterMode filterMode = FilterMode::Bilinear;
  bool repeat = false;   // wrap coordinates instead of clamping them
  bool mipmaps = false;  // filtered from smaller copies when drawn small (repeating surfaces)

 private:
  int width_;
  int height_;
  std::vector<uint8_t> data_;
  uint64_t revision_ = 1;
};

}  // namespace engine

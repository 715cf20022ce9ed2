// Font: a TrueType font and its glyph atlases, one per pixel size, baked on first
// use. The default is DejaVu Sans from the system's fonts package.
//
// Fonts are shared (std::shared_ptr) and may be used by several engines of one
// process; baking is guarded by a mutex. Faces live as long as their font.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Font {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kDefaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  struct Glyph {
    Vector2 min{0.0f};  // quad corners from the pen on the baseline, pixels, y up
    Vector2 max{0.0f};
    Vector2 uvMin{0.0f};  // texture coordinates of the min and max corners
    Vector2 uvMax{0.0f};
    float advance = 0.0f;
  };
  struct Face {
    int pixelSize = 0;
    float ascent = 0.0f;   // above the baseline, pixels
    float descent = 0.0f;  // below the baseline, negative
    float lineHeight = 0.0f;
    std::shared_ptr<Texture> atlas;  // white, coverage in alpha
    std::unordered_map<uint32_t, Glyph> glyphs;
    // The glyph of a code point, or of '?' when the font lacks it.
    const Glyph& Find(uint32_t codePoint) const;
  };

  // None, and an error line, when the file cannot be read or is no font.
  static std::shared_ptr<Font> Load(const std::string& path);
  // The default font, loaded once per process.
  static std::shared_ptr<Font> Default();

  explicit Font(std::vector<uint8_t> data);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The face at a pixel size (clamped to 4..256), baked on first use.
  const Face& FaceAt(int pixelSize);
  // Extra advance between two code points, pixels at that size.
  float Kerning(const Face& face, uint32_t left, uint32_t right) const;

 private:
  struct Info;
  std::unique_ptr<Face> Bake(int pixelSize) const;

  std::vector<uint8_t> data_;
  std::unique_ptr<Info> info_;
  std::mutex mutex_;
  std::map<int, std::unique_ptr<Face>> faces_;
};

}  // namespace engine

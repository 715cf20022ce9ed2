// Font: glyph atlases packed with stb_truetype.
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include "engine/core/Log.h"

namespace engine {

struct Font::Info {
  stbtt_fontinfo font{};
};

namespace {

// Code point ranges baked into every face: printable ASCII, Latin-1, and a few signs.
struct Range {
  uint32_t first;
  int count;
};
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2022, 1}, {0x2026, 1}, {0x20AC, 1}, {0x2190, 4}};

int NextPowerOfTwo(int v) {
  int p = 64;
  while (p < v) p *= 2;
  return p;
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (data.empty()) {
    Log::Error("Font: cannot read " + path);
    return nullptr;
  }
  auto font = std::make_shared<Font>(std::move(data));
  if (font->info_ == nullptr) {
    Log::Error("Font: not a TrueType font: " + path);
    return nullptr;
  }
  return font;
}

std::shared_ptr<Font> Font::Default() {
  static const std::shared_ptr<Font> font = Load(kDefaultPath);
  return font;
}

Font::Font(std::vector<uint8_t> data) : data_(std::move(data)) {
  auto info = std::make_unique<Info>();
  const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (offset >= 0 && stbtt_InitFont(&info->font, data_.data(), offset) != 0) info_ = std::move(info);
}

Font::~Font() = default;

const Font::Glyph& Font::Face::Find(uint32_t codePoint) const {
  auto it = glyphs.find(codePoint);
  if (it == glyphs.end()) it = glyphs.find('?');
  return it->second;
}

const Font::Face& Font::FaceAt(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 4, 256);
  std::lock_guard lock(mutex_);
  auto& face = faces_[pixelSize];
  if (!face) face = Bake(pixelSize);
  return *face;
}

float Font::Kerning(const Face& face, uint32_t left, uint32_t right) const {
  if (info_ == nullptr) return 0.0f;
  const float scale = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(face.pixelSize));
  return scale * static_cast<float>(
                     stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left), static_cast<int>(right)));
}

std::unique_ptr<Font::Face> Font::Bake(int pixelSize) const {
  auto face = std::make_unique<Face>();
  face->pixelSize = pixelSize;
  const auto size = static_cast<float>(pixelSize);
  int glyphCount = 0;
  for (const Range& r : kRanges) glyphCount += r.count;
  int side = NextPowerOfTwo(static_cast<int>(std::sqrt(static_cast<float>(glyphCount)) * size * 1.3f));

  std::vector<std::vector<stbtt_packedchar>> packed;
  std::vector<uint8_t> bitmap;
  for (;; side *= 2) {
    bitmap.assign(static_cast<size_t>(side * side), 0);
    packed.assign(std::size(kRanges), {});
    std::vector<stbtt_pack_range> ranges;
    for (size_t i = 0; i < std::size(kRanges); ++i) {
      packed[i].resize(static_cast<size_t>(kRanges[i].count));
      ranges.push_back({size, static_cast<int>(kRanges[i].first), nullptr, kRanges[i].count, packed[i].data(), 0, 0});
    }
    stbtt_pack_context context;
    if (stbtt_PackBegin(&context, bitmap.data(), side, side, 0, 1, nullptr) == 0) return face;
    stbtt_PackSetOversampling(&context, 1, 1);
    const int ok =
        info_ ? stbtt_PackFontRanges(&context, data_.data(), 0, ranges.data(), static_cast<int>(ranges.size())) : 1;
    stbtt_PackEnd(&context);
    if (ok != 0 || side >= 4096) break;
  }

  face->atlas = Texture::Create(side, side, Color{1, 1, 1, 0});
  std::vector<uint8_t>& pixels = face->atlas->mutableData();
  for (size_t i = 0; i < bitmap.size(); ++i) pixels[i * 4 + 3] = bitmap[i];  // row 0 of the atlas is its top
  face->atlas->Apply();

  if (info_ != nullptr) {
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&info_->font, size);
    face->ascent = static_cast<float>(ascent) * scale;
    face->descent = static_cast<float>(descent) * scale;
    face->lineHeight = static_cast<float>(ascent - descent + lineGap) * scale;
  }
  for (size_t r = 0; r < std::size(kRanges); ++r) {
    for (int k = 0; k < kRanges[r].count; ++k) {
      float x = 0.0f, y = 0.0f;
      stbtt_aligned_quad q;
      stbtt_GetPackedQuad(packed[r].data(), side, side, k, &x, &y, &q, 0);
      Glyph glyph;
      glyph.min = {q.x0, -q.y1};
      glyph.max = {q.x1, -q.y0};
      glyph.uvMin = {q.s0, q.t1};
      glyph.uvMax = {q.s1, q.t0};
      glyph.advance = x;
      face->glyphs[kRanges[r].first + static_cast<uint32_t>(k)] = glyph;
    }
  }
  return face;
}

}  // namespace engine

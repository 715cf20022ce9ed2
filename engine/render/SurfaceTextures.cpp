// SurfaceTextures: seamless noise and the patterns of each surface.
#include "engine/render/SurfaceTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

float Random01(uint32_t x, uint32_t y, uint32_t seed) {
  return static_cast<float>(Hash(x, y, seed) & 0xffffffu) / static_cast<float>(0x1000000);
}

int Wrap(int value, int period) { return ((value % period) + period) % period; }

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise over the unit square that repeats after periodX by periodY cells, so
// that the picture tiles without a seam.
float Noise(float u, float v, int periodX, int periodY, uint32_t seed) {
  const float x = u * static_cast<float>(periodX);
  const float y = v * static_cast<float>(periodY);
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float tx = Smooth(x - static_cast<float>(x0));
  const float ty = Smooth(y - static_cast<float>(y0));
  auto at = [&](int cx, int cy) {
    return Random01(static_cast<uint32_t>(Wrap(cx, periodX)), static_cast<uint32_t>(Wrap(cy, periodY)), seed);
  };
  const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
  const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
  return a + (b - a) * ty;
}

// Octaves of noise, each twice as fine and half as strong; 0..1.
float Fractal(float u, float v, int period, int octaves, uint32_t seed, int stretch = 1) {
  float sum = 0.0f, weight = 0.5f, total = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += Noise(u, v, period, period * stretch, seed + static_cast<uint32_t>(i)) * weight;
    total += weight;
    weight *= 0.5f;
    period *= 2;
  }
  return sum / total;
}

// A running bond of cells (bricks, stones, tiles): which cell (u, v) falls in, and how
// far it is from the cell's nearest edge, as a share of the cell's height.
struct Bond {
  int column, row;
  float edge;
};

Bond BondAt(float u, float v, int columns, int rows, float shift) {
  const float y = v * static_cast<float>(rows);
  const int row = static_cast<int>(std::floor(y));
  const float x = u * static_cast<float>(columns) + (row % 2 == 1 ? shift : 0.0f);
  const int column = static_cast<int>(std::floor(x));
  const float fx = x - std::floor(x), fy = y - static_cast<float>(row);
  const float aspect = static_cast<float>(columns) / static_cast<float>(rows);
  const float edge = std::min(std::min(fx, 1.0f - fx) / aspect, std::min(fy, 1.0f - fy));
  return {Wrap(column, columns), row, edge};
}

float Concrete(float u, float v) {
  const float pits =
      Random01(static_cast<uint32_t>(u * 4096), static_cast<uint32_t>(v * 4096), 7) > 0.985f ? 0.2f : 0.0f;
  return 0.7f + 0.3f * Fractal(u, v, 6, 5, 11) - pits;
}

float Brick(float u, float v) {
  const Bond b = BondAt(u, v, 4, 8, 0.5f);
  if (b.edge < 0.07f) return 0.55f + 0.1f * Fractal(u, v, 32, 2, 21);
  const float own = Random01(static_cast<uint32_t>(b.column), static_cast<uint32_t>(b.row), 23);
  return 0.72f + 0.18f * own + 0.15f * (Fractal(u, v, 16, 3, 25) - 0.5f);
}

float Plaster(float u, float v) {
  const float trowel = Fractal(u, v, 24, 2, 33);
  return 0.68f + 0.3f * Fractal(u, v, 3, 5, 31) + 0.12f * (trowel - 0.5f);
}

float Wood(float u, float v) {
  constexpr int kPlanks = 4;
  const float y = v * kPlanks;
  const int plank = static_cast<int>(std::floor(y));
  const float fy = y - static_cast<float>(plank);
  if (fy < 0.04f || fy > 0.96f) return 0.38f;
  const float warp = Fractal(u, v, 2, 3, 41 + static_cast<uint32_t>(plank), 4);
  const float grain = 0.5f + 0.5f * std::sin(kTwoPi * (v * 48.0f + 3.0f * warp));
  const float own = Random01(static_cast<uint32_t>(plank), 0, 43);
  return 0.62f + 0.2f * own + 0.16f * grain;
}

float Metal(float u, float v) {
  // Brushed along u, panels with seams and a rivet at each corner.
  const float brushed = Fractal(u, v, 2, 4, 51, 32);
  const float fu = u * 2.0f - std::floor(u * 2.0f), fv = v * 2.0f - std::floor(v * 2.0f);
  const float seam = std::min(std::min(fu, 1.0f - fu), std::min(fv, 1.0f - fv));
  if (seam < 0.012f) return 0.45f;
  const float du = std::min(fu, 1.0f - fu) - 0.05f, dv = std::min(fv, 1.0f - fv) - 0.05f;
  if (du * du + dv * dv < 0.0004f) return 1.0f;
  return 0.78f + 0.16f * brushed;
}

float Asphalt(float u, float v) {
  const float grit = Random01(static_cast<uint32_t>(u * 1024), static_cast<uint32_t>(v * 1024), 61);
  return 0.62f + 0.22f * Fractal(u, v, 8, 4, 63) + 0.16f * (grit - 0.5f);
}

float Grass(float u, float v) {
  const float blades = Fractal(u, v, 64, 2, 71, 2);
  return 0.55f + 0.3f * Fractal(u, v, 4, 4, 73) + 0.25f * (blades - 0.5f);
}

float RoofTiles(float u, float v) {
  const Bond b = BondAt(u, v, 6, 6, 0.5f);
  const float y = v * 6.0f, fy = y - std::floor(y);
  // Each row overlaps the one below: dark under its lower lip, lighter towards the top.
  if (b.edge < 0.04f && fy > 0.04f && fy < 0.96f) return 0.42f;
  if (fy < 0.1f) return 0.45f + fy * 3.0f;
  const float own = Random01(static_cast<uint32_t>(b.column), static_cast<uint32_t>(b.row), 83);
  return 0.68f + 0.12f * own + 0.2f * fy * 0.5f + 0.08f * (Fractal(u, v, 16, 2, 85) - 0.5f);
}

float CryptStone(float u, float v) {
  const Bond b = BondAt(u, v, 3, 4, 0.37f);
  if (b.edge < 0.05f) return 0.3f;
  const float own = Random01(static_cast<uint32_t>(b.column), static_cast<uint32_t>(b.row), 91);
  const float worn = Fractal(u, v, 8, 4, 93);
  return 0.58f + 0.18f * own + 0.3f * (worn - 0.5f) + std::min(b.edge, 0.15f);
}

float Water(float u, float v) {
  const float swell = std::sin(kTwoPi * (u * 3.0f + v * 2.0f)) * std::sin(kTwoPi * (u * -2.0f + v * 5.0f));
  return 0.8f + 0.08f * swell + 0.2f * (Fractal(u, v, 8, 3, 101) - 0.5f);
}

float Sand(float u, float v) {
  const float grain = Random01(static_cast<uint32_t>(u * 2048), static_cast<uint32_t>(v * 2048), 111);
  const float ripple = std::sin(kTwoPi * (v * 6.0f + 1.5f * Fractal(u, v, 3, 2, 113)));
  return 0.84f + 0.05f * ripple + 0.08f * (grain - 0.5f) + 0.1f * (Fractal(u, v, 8, 3, 115) - 0.5f);
}

float Shade(Surface surface, float u, float v) {
  switch (surface) {
    case Surface::Concrete: return Concrete(u, v);
    case Surface::Brick: return Brick(u, v);
    case Surface::Plaster: return Plaster(u, v);
    case Surface::Wood: return Wood(u, v);
    case Surface::Metal: return Metal(u, v);
    case Surface::Asphalt: return Asphalt(u, v);
    case Surface::Grass: return Grass(u, v);
    case Surface::RoofTiles: return RoofTiles(u, v);
    case Surface::CryptStone: return CryptStone(u, v);
    case Surface::Water: return Water(u, v);
    case Surface::Sand: return Sand(u, v);
  }
  return 1.0f;
}

// A faint hue of its own for some surfaces, so that a grey piece still reads as
// its material (rust in metal, moss in crypt stone, green in grass).
Color Hue(Surface surface, float u, float v, float shade) {
  Color c{shade, shade, shade, 1.0f};
  if (surface == Surface::CryptStone) {
    const float moss = std::max(0.0f, Fractal(u, v, 4, 3, 97) - 0.55f) * 1.5f;
    c.r -= moss * 0.4f;
    c.b -= moss * 0.5f;
  } else if (surface == Surface::Metal) {
    const float rust = std::max(0.0f, Fractal(u, v, 5, 4, 57) - 0.62f) * 2.0f;
    c.g -= rust * 0.25f;
    c.b -= rust * 0.4f;
  } else if (surface == Surface::Grass) {
    c.r *= 0.9f + 0.2f * Fractal(u, v, 6, 2, 77);
  }
  return c;
}

struct Named {
  Surface surface;
  std::string_view name;
  float repeatUnits;
};

constexpr std::array<Named, 11> kSurfaces{{{Surface::Concrete, "concrete", 4.0f},
                                           {Surface::Brick, "brick", 2.0f},
                                           {Surface::Plaster, "plaster", 4.0f},
                                           {Surface::Wood, "wood", 1.6f},
                                           {Surface::Metal, "metal", 3.0f},
                                           {Surface::Asphalt, "asphalt", 6.0f},
                                           {Surface::Grass, "grass", 4.0f},
                                           {Surface::RoofTiles, "roofTiles", 2.4f},
                                           {Surface::CryptStone, "cryptStone", 3.0f},
                                           {Surface::Water, "water", 6.0f},
                                           {Surface::Sand, "sand", 5.0f}}};

}  // namespace

std::optional<Surface> SurfaceNamed(std::string_view name) {
  for (const Named& n : kSurfaces) {
    if (n.name == name) return n.surface;
  }
  return std::nullopt;
}

std::string_view SurfaceName(Surface surface) { return kSurfaces[static_cast<size_t>(surface)].name; }

float SurfaceRepeatUnits(Surface surface) { return kSurfaces[static_cast<size_t>(surface)].repeatUnits; }

std::shared_ptr<Texture> SurfaceTextures::Paint(Surface surface, int size) {
  auto texture = Texture::Create(size, size);
  const float step = 1.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) * step, v = (static_cast<float>(y) + 0.5f) * step;
      texture->SetPixel(x, y, Hue(surface, u, v, std::clamp(Shade(surface, u, v), 0.0f, 1.0f)));
    }
  }
  texture->repeat = true;
  texture->mipmaps = true;
  texture->Apply();
  return texture;
}

std::shared_ptr<Texture> SurfaceTextures::Get(Surface surface) {
  static std::array<std::weak_ptr<Texture>, kSurfaces.size()> cache;
  std::weak_ptr<Texture>& slot = cache[static_cast<size_t>(surface)];
  if (auto texture = slot.lock()) return texture;
  auto texture = Paint(surface, kSize);
  slot = texture;
  return texture;
}

std::shared_ptr<Material> SurfaceTextures::MaterialFor(Surface surface, Color color, std::string name) {
  auto material = Material::Create(color, std::move(name));
  material->mainTexture = Get(surface);
  material->worldRepeatUnits = SurfaceRepeatUnits(surface);
  return material;
}

}  // namespace engine

// Top-down map pictures.
#include "scenery/MapPreview.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"

namespace {

using nlohmann::json;

struct Footprint {
  float x, z, halfX, halfZ, cosYaw, sinYaw, top;
  engine::Color color;
  bool Contains(float px, float pz) const {
    const float dx = px - x;
    const float dz = pz - z;
    const float lx = dx * cosYaw - dz * sinYaw;
    const float lz = dx * sinYaw + dz * cosYaw;
    return std::abs(lx) <= halfX && std::abs(lz) <= halfZ;
  }
};

Footprint FootprintOf(const json& block, const engine::Color& color) {
  const auto p = block.at("position");
  const auto s = block.at("size");
  const float yaw = block.contains("rotation") ? block["rotation"][1].get<float>() * 3.14159265f / 180.0f : 0.0f;
  const float top = p[1].get<float>() + s[1].get<float>() / 2.0f;
  return {p[0].get<float>(),
          p[2].get<float>(),
          s[0].get<float>() / 2.0f,
          s[2].get<float>() / 2.0f,
          std::cos(yaw),
          std::sin(yaw),
          top,
          color};
}

engine::Color ColorOf(const json& block) {
  if (!block.contains("color")) return {0.5f, 0.5f, 0.5f, 1.0f};
  const auto c = block["color"];
  return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1.0f};
}

void Dot(engine::Texture& texture, int cx, int cy, const engine::Color& color) {
  for (int y = cy - 2; y <= cy + 2; ++y) {
    for (int x = cx - 2; x <= cx + 2; ++x) {
      if (x >= 0 && y >= 0 && x < texture.width() && y < texture.height()) texture.SetPixel(x, y, color);
    }
  }
}

}  // namespace

std::shared_ptr<engine::Sprite> BuildMapPreview(const std::filesystem::path& mapFile, int sizePixels) {
  std::ifstream in(mapFile);
  const json map = json::parse(in, nullptr, false);
  if (!in || map.is_discarded() || !map.contains("blocks")) {
    engine::Log::Warning("Map preview: " + mapFile.string() + " cannot be read");
    return nullptr;
  }
  std::vector<Footprint> footprints;
  for (const json& block : map["blocks"]) footprints.push_back(FootprintOf(block, ColorOf(block)));
  for (const json& water : map.value("water", json::array())) {
    Footprint f = FootprintOf(water, engine::Color::FromBytes(50, 110, 190));
    f.top = -0.4f;  // the water surface
    footprints.push_back(f);
  }
  // Lower footprints first, so that what stands taller covers them.
  std::stable_sort(footprints.begin(), footprints.end(), [](auto& a, auto& b) { return a.top < b.top; });
  float extent = 1.0f;
  for (const Footprint& f : footprints) extent = std::max({extent, std::abs(f.x) + f.halfX, std::abs(f.z) + f.halfZ});

  auto texture = engine::Texture::Create(sizePixels, sizePixels, engine::Color::FromBytes(20, 24, 34));
  const auto toWorld = [&](int pixel) { return ((pixel + 0.5f) / sizePixels * 2.0f - 1.0f) * extent; };
  for (int y = 0; y < sizePixels; ++y) {
    for (int x = 0; x < sizePixels; ++x) {
      const float wx = toWorld(x);
      const float wz = toWorld(y);
      for (auto it = footprints.rbegin(); it != footprints.rend(); ++it) {
        if (!it->Contains(wx, wz)) continue;
        const float light = std::clamp(0.75f + it->top * 0.03f, 0.55f, 1.25f);
        texture->SetPixel(x, y,
                          {std::min(1.0f, it->color.r * light), std::min(1.0f, it->color.g * light),
                           std::min(1.0f, it->color.b * light), 1.0f});
        break;
      }
    }
  }
  const auto toPixel = [&](float world) {
    return static_cast<int>((world / extent + 1.0f) / 2.0f * static_cast<float>(sizePixels));
  };
  for (const char* team : {"teamASpawns", "teamBSpawns"}) {
    const engine::Color color =
        team[4] == 'A' ? engine::Color::FromBytes(230, 60, 50) : engine::Color::FromBytes(60, 120, 240);
    for (const json& spawn : map.value(team, json::array())) {
      Dot(*texture, toPixel(spawn["position"][0].get<float>()), toPixel(spawn["position"][2].get<float>()), color);
    }
  }
  return engine::Sprite::Create(texture, "Preview " + map.value("name", std::string()));
}

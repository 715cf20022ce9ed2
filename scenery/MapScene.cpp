// Map files to scene objects.
#include "scenery/MapScene.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SurfaceTextures.h"
#include "player/WaterCheck.h"
#include "scenery/MapProps.h"
#include "ui/OptionsQualityProbe.h"
#include "ui/OptionsSettingsStore.h"

using nlohmann::json;

namespace {

engine::Vector3 ReadVector(const json& value) {
  return {value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>()};
}

engine::Color ReadColor(const json& value, float alpha = 1.0f) {
  return {value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>(), alpha};
}

engine::GameObject* PlacedObject(engine::Engine& engine, const json& entry, engine::Transform* parent) {
  engine::GameObject* object = engine.CreateObject(entry.at("name").get<std::string>(), parent);
  object->transform().SetPosition(ReadVector(entry.at("position")));
  object->transform().SetRotation(engine::math::Euler(ReadVector(entry.value("rotation", json::array({0, 0, 0})))));
  return object;
}

engine::Surface SurfaceNamedIn(const json& entry, const std::string& name) {
  const std::optional<engine::Surface> surface = engine::SurfaceNamed(name);
  if (!surface) throw json::other_error::create(502, "unknown material \"" + name + "\"", &entry);
  return *surface;
}

// A piece's material: its own "material", else the map's default for its tag
// ("defaultMaterials"), else the default of the tag (wood for Wood, metal for Metal,
// concrete for the rest).
engine::Surface SurfaceOf(const json& map, const json& block, const std::string& tag) {
  if (block.contains("material")) return SurfaceNamedIn(block, block.at("material").get<std::string>());
  if (map.contains("defaultMaterials") && map.at("defaultMaterials").contains(tag)) {
    return SurfaceNamedIn(map, map.at("defaultMaterials").at(tag).get<std::string>());
  }
  if (tag == "Wood") return engine::Surface::Wood;
  if (tag == "Metal") return engine::Surface::Metal;
  return engine::Surface::Concrete;
}

void AddBox(engine::GameObject& object, const engine::Vector3& size, const engine::Color& color,
            engine::Surface surface, bool trigger) {
  auto* collider = object.AddComponent<engine::BoxCollider>();
  collider->SetSize(size);
  collider->SetIsTrigger(trigger);
  object.AddComponent<engine::MeshRenderer>(engine::Mesh::Box(size),
                                            engine::SurfaceTextures::MaterialFor(surface, color, object.name));
}

void BuildGeometry(engine::Engine& engine, const json& map) {
  engine::GameObject* root = engine.CreateObject("Geometry");
  for (const json& block : map.at("blocks")) {
    engine::GameObject* object = PlacedObject(engine, block, &root->transform());
    object->tag = block.value("tag", std::string());
    if (object->tag.empty()) object->tag = "Untagged";
    AddBox(*object, ReadVector(block.at("size")), ReadColor(block.at("color")), SurfaceOf(map, block, object->tag),
           false);
  }
}

void BuildReferencePoints(engine::Engine& engine, const json& map) {
  engine::GameObject* points = engine.CreateObject("_ReferencePoints");
  engine::Transform* root = &points->transform();
  json camera = map.at("welcomeCamera");
  camera["name"] = "WelcomeCamera";
  PlacedObject(engine, camera, root);

  engine::GameObject* buySpots = engine.CreateObject("BuySpots", root);
  for (const json& spot : map.at("buySpots")) PlacedObject(engine, spot, &buySpots->transform());

  engine::GameObject* ladders = engine.CreateObject("Ladders", root);
  for (const json& ladder : map.at("ladders")) {
    engine::GameObject* object = PlacedObject(engine, ladder, &ladders->transform());
    object->layer = engine::LayerMask::kIgnoreRaycastLayer;
    AddBox(*object, ReadVector(ladder.at("size")), {0.45f, 0.3f, 0.15f, 1.0f}, engine::Surface::Wood, true);
  }

  engine::GameObject* spawns = engine.CreateObject("SpawnPoints", root);
  for (const char* list : {"teamASpawns", "teamBSpawns"}) {
    for (const json& spawn : map.at(list)) PlacedObject(engine, spawn, &spawns->transform());
  }
}

void BuildWater(engine::Engine& engine, const json& map) {
  if (!map.contains("water") || map.at("water").empty()) return;
  engine::GameObject* root = engine.CreateObject("Water");
  for (const json& volume : map.at("water")) {
    engine::GameObject* object = PlacedObject(engine, volume, &root->transform());
    object->layer = kWaterLayer;
    AddBox(*object, ReadVector(volume.at("size")), {0.1f, 0.35f, 0.6f, 0.6f}, engine::Surface::Water, true);
    object->AddComponent<WaterCheck>();
  }
}

void BuildLighting(engine::Engine& engine, const json& map) {
  engine::GameObject* sun = engine.CreateObject("Sun");
  sun->transform().SetRotation(engine::math::Euler(ReadVector(map.value("sunRotation", json::array({50, -30, 0})))));
  auto* light = sun->AddComponent<engine::Light>();
  light->type = engine::LightType::Directional;
  engine::RenderSettings& settings = engine::RenderWorld::Of(engine).settings;
  const engine::RenderQuality quality = settings.quality;
  settings = {};
  settings.quality = quality;
  settings.skyColor = ReadColor(map.value("skyColor", json::array({0.5, 0.7, 0.9})));
  settings.ambientColor = ReadColor(map.value("ambient", json::array({0.3, 0.3, 0.3})));
  // The map's mood: the sun's colour, the sky overhead, the light from the ground,
  // the haze. A map lights in linear light; what it leaves out stays off.
  settings.linearLighting = true;
  if (map.contains("sunColor")) light->color = ReadColor(map.at("sunColor"));
  light->intensity = map.value("sunIntensity", 1.0f);
  if (map.contains("skyZenith")) settings.skyZenithColor = ReadColor(map.at("skyZenith"));
  if (map.contains("groundAmbient")) settings.groundAmbientColor = ReadColor(map.at("groundAmbient"));
  settings.cloudCover = map.value("clouds", 0.0f);
  settings.fogColor = ReadColor(map.value("fogColor", map.value("skyColor", json::array({0.5, 0.7, 0.9}))));
  settings.fogDensity = map.value("fogDensity", 0.0f);
}

}  // namespace

bool BuildMapScene(engine::Engine& engine, const std::filesystem::path& mapFile) {
  std::ifstream file(mapFile);
  if (!file) {
    engine::Log::Error("Map file " + mapFile.string() + " cannot be read");
    return false;
  }
  try {
    const json map = json::parse(file);
    BuildLighting(engine, map);
    BuildGeometry(engine, map);
    BuildWater(engine, map);
    BuildReferencePoints(engine, map);
    BuildMapProps(engine, map);
    // The first map a new player plays on a screen chooses the graphics quality.
    if (engine::RenderWorld::Of(engine).framesDrawn > 0 && !OptionsSettingsStore::GraphicsQualityChosen()) {
      engine.CreateObject("QualityProbe")->AddComponent<OptionsQualityProbe>();
    }
  } catch (const json::exception& error) {
    engine::Log::Error("Map file " + mapFile.string() + " is malformed: " + error.what());
    return false;
  }
  return true;
}

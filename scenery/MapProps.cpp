// Map props.
#include "scenery/MapProps.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "scenery/LightBehaviorAuto.h"
#include "scenery/Rotate.h"
#include "scenery/SmoothSineMovement.h"

using nlohmann::json;

namespace {

engine::Vector3 ReadVector(const json& value) {
  return {value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>()};
}

// A swing that goes both ways: the lowest value lets the lower half through.
void AddSine(engine::GameObject& object, Axis axis, const json& entry) {
  SineMovement wave;
  wave.axis = axis;
  wave.amplitude = entry.value("amplitude", 0.1f);
  wave.frequency = entry.value("period", 3.0f);
  wave.absolute = true;
  wave.x = entry.value("phase", 0.0f);
  wave.min = -1e9f;
  object.AddComponent<SmoothSineMovement>()->movements.push_back(wave);
}

// A lantern's flicker: bright, a quick dip, a flutter, bright again.
engine::AnimationCurve FlickerCurve() {
  engine::AnimationCurve curve;
  for (const auto& [t, v] : {std::pair{0.0f, 1.0f},
                             {0.3f, 0.9f},
                             {0.38f, 0.35f},
                             {0.45f, 0.95f},
                             {0.7f, 0.6f},
                             {0.78f, 1.0f},
                             {1.0f, 1.0f}}) {
    curve.AddKey(t, v);
  }
  return curve;
}

void AddFlicker(engine::Engine& engine, engine::GameObject& object, const json& entry) {
  engine::GameObject* lamp = engine.CreateObject(object.name + " Light", &object.transform());
  auto* light = lamp->AddComponent<engine::Light>();
  light->type = engine::LightType::Point;
  light->range = entry.value("range", 12.0f);
  light->color = {1.0f, 0.65f, 0.3f, 1.0f};
  auto* flicker = lamp->AddComponent<LightBehaviorAuto>();
  flicker->LightCurve = FlickerCurve();
  flicker->GraphScaleX = entry.value("period", 1.6f);
  flicker->GraphScaleY = 1.0f / entry.value("intensity", 1.5f);
  flicker->lightSource = light;
}

}  // namespace

void BuildMapProps(engine::Engine& engine, const json& map) {
  if (!map.contains("props")) return;
  engine::GameObject* root = engine.CreateObject("Props");
  for (const json& entry : map.at("props")) {
    engine::GameObject* prop = engine.CreateObject(entry.at("name").get<std::string>(), &root->transform());
    prop->transform().SetPosition(ReadVector(entry.at("position")));
    prop->transform().SetRotation(engine::math::Euler(ReadVector(entry.value("rotation", json::array({0, 0, 0})))));
    const engine::Vector3 color = ReadVector(entry.at("color"));
    auto material = engine::Material::Create({color.x, color.y, color.z, 1.0f}, prop->name);
    material->unlit = entry.value("glow", false);
    prop->AddComponent<engine::MeshRenderer>(engine::Mesh::Box(ReadVector(entry.at("size"))), material);
    const std::string motion = entry.at("motion").get<std::string>();
    if (motion == "spin") {
      prop->AddComponent<Rotate>();
    } else if (motion == "bob") {
      AddSine(*prop, Axis::POSITION_Y, entry);
    } else if (motion == "sway") {
      AddSine(*prop, Axis::ROTATION_Z, entry);
    } else if (motion == "flicker") {
      AddFlicker(engine, *prop, entry);
    } else {
      throw json::other_error::create(501, "unknown prop motion \"" + motion + "\"", &entry);
    }
  }
}

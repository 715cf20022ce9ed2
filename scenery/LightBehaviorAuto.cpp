// Light on a curve.
#include "scenery/LightBehaviorAuto.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"

void LightBehaviorAuto::Awake() { lightSource = gameObject().GetComponent<engine::Light>(); }

void LightBehaviorAuto::OnEnable() { startTime = time().time(); }

void LightBehaviorAuto::Update() {
  const float now = time().time();
  const float t = now - startTime;
  // The cycle starts again from the next frame; this one still reads past its end.
  if (t > GraphScaleX) startTime = now;
  if (lightSource) lightSource->intensity = LightCurve.Evaluate(t / GraphScaleX) / GraphScaleY;
}

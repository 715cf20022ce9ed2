// Spinning prop.
#include "scenery/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Rotate::Awake() { angle = transform().eulerAngles(); }

void Rotate::Update() {
  angle.y += kDegreesPerSecond * time().deltaTime();
  transform().SetEulerAngles(angle);
}

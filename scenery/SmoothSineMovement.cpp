// Sine motion.
#include "scenery/SmoothSineMovement.h"

#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

float SmoothSineMovement::sinSpeed(float t, float amplitude, float frequency, float x) {
  const float w = 2.0f * std::numbers::pi_v<float> / frequency;
  return w * amplitude * std::sin(w * (t + x));
}

float SmoothSineMovement::Value(const SineMovement& movement, float t) {
  float v = sinSpeed(t, movement.amplitude, movement.frequency, movement.x);
  if (movement.infinite) v = std::fabs(v);
  if (v < movement.min) v = movement.min;
  return v;
}

void SmoothSineMovement::Awake() {
  const engine::Vector3 position = transform().position();
  const engine::Vector3 angles = transform().eulerAngles();
  const engine::Vector3 scale = transform().localScale();
  posX = position.x, posY = position.y, posZ = position.z;
  rotX = angles.x, rotY = angles.y, rotZ = angles.z;
  scaleX = scale.x, scaleY = scale.y, scaleZ = scale.z;
  dirty = true;
}

void SmoothSineMovement::RestoreStartPose() {
  transform().SetPosition({posX, posY, posZ});
  transform().SetEulerAngles({rotX, rotY, rotZ});
  transform().SetLocalScale({scaleX, scaleY, scaleZ});
}

void SmoothSineMovement::Update() {
  const float now = time().time();
  if (dirty) {
    RestoreStartPose();
    bias = now;
    dirty = false;
  }
  for (const SineMovement& movement : movements) {
    if (movement.axis == Axis::NONE) continue;
    const float v = Value(movement, now - bias);
    movement.absolute ? ApplyAbsolute(movement.axis, v) : ApplyStep(movement.axis, v);
  }
}

void SmoothSineMovement::ApplyAbsolute(Axis axis, float v) {
  engine::Transform& t = transform();
  engine::Vector3 position = t.position();
  engine::Vector3 angles = t.eulerAngles();
  engine::Vector3 scale = t.localScale();
  switch (axis) {
    case Axis::POSITION_X: position.x = posX + v; return t.SetPosition(position);
    case Axis::POSITION_Y: position.y = posY + v; return t.SetPosition(position);
    case Axis::POSITION_Z: position.z = posZ + v; return t.SetPosition(position);
    case Axis::ROTATION_X: angles.x = rotX + v; return t.SetEulerAngles(angles);
    case Axis::ROTATION_Y: angles.y = rotY + v; return t.SetEulerAngles(angles);
    case Axis::ROTATION_Z: angles.z = rotZ + v; return t.SetEulerAngles(angles);
    case Axis::SCALE_X: scale.x = scaleX + v; return t.SetLocalScale(scale);
    case Axis::SCALE_Y: scale.y = scaleY + v; return t.SetLocalScale(scale);
    case Axis::SCALE_Z: scale.z = scaleZ + v; return t.SetLocalScale(scale);
    case Axis::NONE: return;
  }
}

void SmoothSineMovement::ApplyStep(Axis axis, float v) {
  engine::Transform& t = transform();
  const engine::Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  switch (axis) {
    case Axis::POSITION_X:
    case Axis::POSITION_Y:
    case Axis::POSITION_Z: {
      const engine::Vector3 local = axes[static_cast<int>(axis) - static_cast<int>(Axis::POSITION_X)];
      t.SetPosition(t.position() + t.rotation() * local * v);
      return;
    }
    case Axis::ROTATION_X:
    case Axis::ROTATION_Y:
    case Axis::ROTATION_Z:
      t.Rotate(axes[static_cast<int>(axis) - static_cast<int>(Axis::ROTATION_X)], v, false);
      return;
    case Axis::SCALE_X:
    case Axis::SCALE_Y:
    case Axis::SCALE_Z: {
      engine::Vector3 scale = t.localScale();
      scale[static_cast<int>(axis) - static_cast<int>(Axis::SCALE_X)] += v;
      t.SetLocalScale(scale);
      return;
    }
    case Axis::NONE: return;
  }
}

// FPSMouseLook: the look step after all frame updates, the recoil kick and the
// welcome camera's flight to its target.
#include "player/FPSMouseLook.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "rules/GameSettings.h"

using engine::Quaternion;
using engine::Vector3;
namespace math = engine::math;

namespace {
constexpr float kFlightSpeed = 79.0f;     // units per second
constexpr float kArrivalDistance = 0.1f;  // units from the point behind the target
constexpr float kTargetPitch = 25.0f;     // degrees the welcome camera looks down at the target
constexpr float kRecoilSettleMargin = 0.05f;
}  // namespace

float FPSMouseLook::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return math::Clamp(angle, min, max);
}

void FPSMouseLook::Start() {
  // The look owns the rotation; the simulation must not spin the object.
  if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->freezeRotation = true;
  originalRotation = transform().localRotation();
}

void FPSMouseLook::LateUpdate() {
  if (GameSettings::menuOpened) return;
  UpdateSensitivity();
  switch (axes) {
    case RotationAxes::MouseX:
      TurnYaw();
      transform().SetLocalRotation(originalRotation * math::AngleAxis(rotationX, math::kUp));
      break;
    case RotationAxes::MouseY:
      TurnPitch();
      transform().SetLocalRotation(originalRotation * math::AngleAxis(-rotationY, math::kRight));
      break;
    case RotationAxes::MouseOrbit: Orbit(); break;
  }
}

void FPSMouseLook::UpdateSensitivity() {
  if (currentSensitivityX != GameSettings::mouseSensitivity || currentSensitivityY != GameSettings::mouseSensitivity) {
    currentSensitivityX = GameSettings::mouseSensitivity;
    currentSensitivityY = GameSettings::mouseSensitivity;
  }
  // A scope that narrows the view slows the turn in proportion.
  const float scale = GameSettings::currentFOV / GameSettings::defaultFOV;
  sensitivityX = currentSensitivityX * scale;
  sensitivityY = currentSensitivityY * scale;
}

void FPSMouseLook::TurnYaw() {
  rotationX = ClampAngle(rotationX + GameSettings::lookDirection.x * sensitivityX, minimumX, maximumX);
}

void FPSMouseLook::TurnPitch() {
  rotationY = ClampAngle(rotationY + GameSettings::lookDirection.y * sensitivityY, minimumY, maximumY);
}

void FPSMouseLook::Orbit() {
  if (!reachedTarget || !target) return;
  TurnYaw();
  TurnPitch();
  const Quaternion rotation = math::Euler(rotationY, rotationX, 0.0f);
  transform().SetPositionAndRotation(OrbitPoint(rotation), rotation);
}

Vector3 FPSMouseLook::OrbitPoint(const Quaternion& rotation) const {
  return target->transform().position() + rotation * Vector3(0.0f, 0.0f, -distance);
}

void FPSMouseLook::Recoil() {
  tempRecoil = 0.0f;
  // A running kick picks up the reset at its next step.
  if (!IsRoutineRunning("Recoil")) StartRoutine("Recoil", RecoilRoutine());
}

engine::Routine FPSMouseLook::RecoilRoutine() {
  doingRecoil = true;
  // The first step runs at once, in the frame of the shot, so the look step of
  // that frame already shows the kick; later steps run in the routine stage,
  // after the frame updates and before the look step clamps the pitch again.
  while (tempRecoil < recoilAmount - kRecoilSettleMargin) {
    const float speed = tempRecoil < recoilAmount / 1.5f ? 15.0f : 9.0f;
    tempRecoil += (recoilAmount - tempRecoil) * math::Clamp01(speed * time().deltaTime());
    rotationY += tempRecoil;
    co_await engine::NextFrame();
  }
  doingRecoil = false;
}

void FPSMouseLook::AssignTarget(engine::Transform* t1) {
  if (t1 == nullptr) {
    target.Reset();
    rotationX = transform().eulerAngles().y;
    rotationY = 0.0f;
    reachedTarget = true;
    return;
  }
  target = &t1->gameObject();
  rotationX = t1->eulerAngles().y;
  rotationY = kTargetPitch;
  reachedTarget = false;
  StartRoutine("MoveToTarget", MoveToTarget());
}

engine::Routine FPSMouseLook::MoveToTarget() {
  const Quaternion rotation = math::Euler(rotationY, rotationX, 0.0f);
  transform().SetRotation(rotation);
  while (target) {
    const Vector3 goal = OrbitPoint(rotation);
    if (math::Distance(transform().position(), goal) <= kArrivalDistance) break;
    transform().SetPosition(math::MoveTowards(transform().position(), goal, kFlightSpeed * time().deltaTime()));
    co_await engine::NextFrame();
  }
  reachedTarget = true;
}

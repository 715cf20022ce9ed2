// FPSMouseLook: turns the soldier body (yaw), tilts the player camera (pitch, with
// the weapon's recoil kick) or flies the welcome camera behind a soldier and orbits it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"

class FPSMouseLook : public engine::Component {
 public:
  enum class RotationAxes { MouseX = 0, MouseY = 1, MouseOrbit = 2 };

  RotationAxes axes = RotationAxes::MouseX;
  // Orbit target of the welcome camera; reads as none once its object is destroyed.
  engine::Handle<engine::GameObject> target;
  float currentSensitivityX = 1.5f;  // the player's sensitivity as last read
  float currentSensitivityY = 1.5f;
  float sensitivityX = 1.5f;  // this frame's, after the field-of-view scaling
  float sensitivityY = 1.5f;
  float minimumY = -60.0f;
  float maximumY = 60.0f;
  float rotationX = 0.0f;  // accumulated yaw, degrees
  float rotationY = 0.0f;  // accumulated pitch, degrees; positive looks up
  float minimumX = -360.0f;
  float maximumX = 360.0f;
  engine::Quaternion originalRotation = engine::math::kIdentity;  // local rotation at start
  bool doingRecoil = false;
  float recoilAmount = 0.15f;  // final per-frame pitch kick of one shot, degrees
  float tempRecoil = 0.0f;     // current per-frame pitch kick
  float distance = 5.0f;       // orbit distance behind the target
  bool reachedTarget = false;

  // Wraps by one turn beyond +-360, then clamps to [min, max].
  static float ClampAngle(float angle, float min, float max);

  // One shot's kick; a shot during a running kick restarts its ramp from 0.
  void Recoil();
  // Flies to a point behind t1 and orbits it; none releases the camera where it is.
  void AssignTarget(engine::Transform* t1);

  void Start() override;
  void LateUpdate() override;

 private:
  void UpdateSensitivity();
  void TurnYaw();
  void TurnPitch();
  void Orbit();
  engine::Vector3 OrbitPoint(const engine::Quaternion& rotation) const;
  engine::Routine RecoilRoutine();
  engine::Routine MoveToTarget();
};

// Hit zones: the hit direction and the hand-over to the soldier.
#include "weapons/HitBox.h"

#include "rules/HitDirection.h"

void HitBox::AssignVariables(engine::GameObject* owner, BodyPart bp) {
  soldier = owner;
  bodyPart = bp;
}

void HitBox::Damage(std::array<int32_t, 3> values, const engine::Vector3& hitPos) {
  engine::GameObject* victim = soldier.Get();
  if (victim == nullptr) return;
  cameraRelative = victim->transform().InverseTransformPoint(hitPos);
  values[2] = ToWire(HitDirectionOf(cameraRelative.x, cameraRelative.z));
  hit.Raise(values);
}

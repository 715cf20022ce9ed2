// Hit zones: the hit direction and the hand-over to the soldier.
#include "player/HitBox.h"

#include "player/HitDirection.h"
#include "player/PlayerNetwork.h"

int HitDirection::FromLocalPoint(const engine::Vector3& local) {
  if (local.x > -kCentreHalfWidth && local.x < kCentreHalfWidth) return local.z > 0.0f ? 1 : 2;
  if (local.x < -kCentreHalfWidth) return 3;
  if (local.x > kCentreHalfWidth) return 4;
  return 0;
}

void HitBox::AssignVariables(PlayerNetwork* pn, BodyPart bp) {
  playerNetwork = pn;
  bodyPart = bp;
}

void HitBox::Damage(std::array<int32_t, 3> values, const engine::Vector3& hitPos) {
  PlayerNetwork* soldier = playerNetwork.Get();
  if (soldier == nullptr) return;
  cameraRelative = soldier->transform().InverseTransformPoint(hitPos);
  values[2] = HitDirection::FromLocalPoint(cameraRelative);
  soldier->ApplyDamage(values);
}

// Hit zones: the hit direction and the hand-over to the soldier.
#include "player/HitBox.h"

#include "player/PlayerNetwork.h"
#include "rules/HitDirection.h"

void HitBox::AssignVariables(PlayerNetwork* pn, BodyPart bp) {
  playerNetwork = pn;
  bodyPart = bp;
}

void HitBox::Damage(std::array<int32_t, 3> values, const engine::Vector3& hitPos) {
  PlayerNetwork* soldier = playerNetwork.Get();
  if (soldier == nullptr) return;
  cameraRelative = soldier->transform().InverseTransformPoint(hitPos);
  values[2] = ToWire(HitDirectionOf(cameraRelative.x, cameraRelative.z));
  soldier->ApplyDamage(values);
}

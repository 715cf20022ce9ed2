// LadderScript: mounting and letting go as the soldier crosses the volume.
#include "player/LadderScript.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "player/FPSController.h"

// Turns the ladder's box into a trigger and passes each tagged soldier's entry and exit to its
// movement controller, which ControllerOf looks up.
void LadderScript::Awake() {
  if (auto* volume = gameObject().GetComponent<engine::BoxCollider>()) volume->SetIsTrigger(true);
  ladderTransform = &transform();
}

FPSController* LadderScript::ControllerOf(engine::Collider& other) {
  if (!other.CompareTag("Player")) return nullptr;
  FPSController* known = controller_.Get();
  // Only the last controller is remembered, so another soldier's collider or an emptied handle
  // forces a new lookup, which may still yield null.
  if (known == nullptr || &known->gameObject() != &other.gameObject()) {
    controller_ = other.gameObject().GetComponent<FPSController>();
  }
  return controller_.Get();
}

void LadderScript::OnTriggerEnter(engine::Collider& other) {
  if (FPSController* soldier = ControllerOf(other)) soldier->AssignLadder(*ladderTransform);
}

void LadderScript::OnTriggerExit(engine::Collider& other) {
  if (FPSController* soldier = ControllerOf(other)) soldier->RemoveLadder(*ladderTransform);
}

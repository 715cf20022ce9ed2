// Template wiring of first-person movement.
#include "player/FPSControllerSetup.h"

#include "engine/core/GameObject.h"
#include "player/FPSController.h"
#include "player/FPSMouseLook.h"

// Gives the root a yaw look if it has none, then a controller that keeps raw pointers to both
// transforms, so they must outlive it.
FPSController* AddFirstPersonMovement(engine::GameObject& root, engine::Transform& firstPersonView,
                                      engine::Transform& playerCamera) {
  bool turnsBody = false;
  for (FPSMouseLook* look : root.GetComponents<FPSMouseLook>())
    turnsBody |= look->axes == FPSMouseLook::RotationAxes::MouseX;
  // A second yaw look would overwrite the same local rotation each frame.
  if (!turnsBody) root.AddComponent<FPSMouseLook>()->axes = FPSMouseLook::RotationAxes::MouseX;
  auto* controller = root.AddComponent<FPSController>();
  controller->firstPersonView = &firstPersonView;
  controller->playerCamera = &playerCamera;
  return controller;
}

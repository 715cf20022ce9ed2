// Adds first-person movement to a soldier template: the body's turn (the look on
// the root) and the movement controller reading the player camera.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class FPSController;

// root carries the capsule; firstPersonView is moved by the crouch and rolled by hard
// landings; playerCamera gives the climbing direction and the culling distances.
FPSController* AddFirstPersonMovement(engine::GameObject& root, engine::Transform& firstPersonView,
                                      engine::Transform& playerCamera);

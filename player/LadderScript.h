// LadderScript: a ladder's trigger volume. The local soldier (the root tagged
// "Player") mounts the ladder when it enters and lets go when it leaves; a soldier
// that let go inside (by turning away or jumping off) mounts again only after
// leaving and re-entering.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Transform;
}
class FPSController;

class LadderScript : public engine::Component {
 public:
  engine::Transform* ladderTransform = nullptr;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  FPSController* ControllerOf(engine::Collider& other);

  // The soldier that entered last; found again when a new soldier (a respawn) comes.
  engine::Handle<FPSController> controller_;
};

// HumanoidRig: the bone tree of a standing figure, built from empty scene objects,
// that the clips of HumanoidClips animate. Bodies hang their meshes on the bones.
//
//   root
//   └ Hips ─ Spine1 ─ Spine2 ─ Neck ─ Head
//     │                └ LeftUpperArm ─ LeftForearm ─ LeftHand (and the right arm)
//     └ LeftThigh ─ LeftShin ─ LeftFoot (and the right leg)
//
// The root stands on the ground at its origin, facing +Z; limbs hang along -Y.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class GameObject;

class HumanoidRig {
 public:
  enum class Bone {
    Hips,
    Spine1,
    Spine2,
    Neck,
    Head,
    LeftUpperArm,
    LeftForearm,
    LeftHand,
    RightUpperArm,
    RightForearm,
    RightHand,
    LeftThigh,
    LeftShin,
    LeftFoot,
    RightThigh,
    RightShin,
    RightFoot,
    Count,
  };

  static std::string_view Name(Bone bone);
  // Path below the root, as clips and Transform::Find take it ("Hips/Spine1").
  static const std::string& Path(Bone bone);
  // Offset from the parent bone at rest, world units.
  static Vector3 RestPosition(Bone bone);
  // Creates the bones under root (which stays where it is).
  static void Build(GameObject& root);
  // The mask of an upper-body layer: the spine, the head and the arms.
  static std::vector<std::string> UpperBodyMask();
};

}  // namespace engine

// HumanoidRig: the bone table and the builder.
#include "engine/anim/HumanoidRig.h"

#include <array>

#include "engine/core/Engine.h"

namespace engine {

namespace {
using Bone = HumanoidRig::Bone;

// Keeps the figure's bones in one table and derives names, paths, rest offsets and scene objects
// from it. A bone's enum value is its row, so the rows must follow the enum order. A parent must
// also stand before its children, because Paths and Build make a single forward pass and read the
// parent's finished entry. Table and Paths fill their static arrays on first use and share them
// afterwards.
struct BoneInfo {
  const char* name;
  Bone parent;  // Count: the root
  Vector3 rest;
};

constexpr size_t kCount = static_cast<size_t>(Bone::Count);

const std::array<BoneInfo, kCount>& Table() {
  // The leg offsets add up to the hip height less a small gap: 1.0 - 0.05 - 0.45 - 0.45 leaves the
  // foot bone 0.05 above the ground.
  static const std::array<BoneInfo, kCount> table{{
      {"Hips", Bone::Count, {0.0f, 1.0f, 0.0f}},
      {"Spine1", Bone::Hips, {0.0f, 0.15f, 0.0f}},
      {"Spine2", Bone::Spine1, {0.0f, 0.2f, 0.0f}},
      {"Neck", Bone::Spine2, {0.0f, 0.25f, 0.0f}},
      {"Head", Bone::Neck, {0.0f, 0.1f, 0.0f}},
      {"LeftUpperArm", Bone::Spine2, {-0.2f, 0.2f, 0.0f}},
      {"LeftForearm", Bone::LeftUpperArm, {0.0f, -0.28f, 0.0f}},
      {"LeftHand", Bone::LeftForearm, {0.0f, -0.26f, 0.0f}},
      {"RightUpperArm", Bone::Spine2, {0.2f, 0.2f, 0.0f}},
      {"RightForearm", Bone::RightUpperArm, {0.0f, -0.28f, 0.0f}},
      {"RightHand", Bone::RightForearm, {0.0f, -0.26f, 0.0f}},
      {"LeftThigh", Bone::Hips, {-0.1f, -0.05f, 0.0f}},
      {"LeftShin", Bone::LeftThigh, {0.0f, -0.45f, 0.0f}},
      {"LeftFoot", Bone::LeftShin, {0.0f, -0.45f, 0.0f}},
      {"RightThigh", Bone::Hips, {0.1f, -0.05f, 0.0f}},
      {"RightShin", Bone::RightThigh, {0.0f, -0.45f, 0.0f}},
      {"RightFoot", Bone::RightShin, {0.0f, -0.45f, 0.0f}},
  }};
  return table;
}

const std::array<std::string, kCount>& Paths() {
  static const std::array<std::string, kCount> paths = [] {
    std::array<std::string, kCount> built;
    for (size_t i = 0; i < kCount; ++i) {  // parents come before their children in the table
      const Bone parent = Table()[i].parent;
      // Spine2 becomes "Hips/Spine1" + "/" + "Spine2". The root itself isn't part of the path.
      built[i] = parent == Bone::Count ? Table()[i].name : built[static_cast<size_t>(parent)] + "/" + Table()[i].name;
    }
    return built;
  }();
  return paths;
}
}  // namespace

// The at() calls throw std::out_of_range for Bone::Count, which is a marker and has no row.
std::string_view HumanoidRig::Name(Bone bone) { return Table().at(static_cast<size_t>(bone)).name; }
const std::string& HumanoidRig::Path(Bone bone) { return Paths().at(static_cast<size_t>(bone)); }
Vector3 HumanoidRig::RestPosition(Bone bone) { return Table().at(static_cast<size_t>(bone)).rest; }

void HumanoidRig::Build(GameObject& root) {
  Engine& engine = root.engine();
  std::array<GameObject*, kCount> made{};
  for (size_t i = 0; i < kCount; ++i) {
    const BoneInfo& info = Table()[i];
    Transform& parent =
        info.parent == Bone::Count ? root.transform() : made[static_cast<size_t>(info.parent)]->transform();
    made[i] = engine.CreateObject(info.name, &parent);
    made[i]->transform().SetLocalPosition(info.rest);
  }
}

// One entry stands for Spine1 and what hangs below it. The legs hang on the hips, so they stay
// outside the mask.
std::vector<std::string> HumanoidRig::UpperBodyMask() { return {Path(Bone::Spine1)}; }

}  // namespace engine

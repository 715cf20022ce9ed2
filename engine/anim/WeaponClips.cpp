// WeaponClips: key poses of a held weapon model. A negative turn about X tips the
// muzzle up (a positive one tilts forward down).
#include "engine/anim/WeaponClips.h"

namespace engine {

namespace {
// Makes the clips of a held weapon as position and rotation keys on one model path. The public
// methods create a clip with NewClip and add poses with Key, which sets both tracks at the same
// time. Zero is the held pose, and the clips all end there, so another can follow without a jump.
AnimationClipPtr NewClip(const char* name, WrapMode mode, float length) {
  auto clip = std::make_shared<AnimationClip>(name, length);
  clip->wrapMode = mode;
  return clip;
}

// The animator writes these values as the local position and rotation, so the weapon's placement
// in the hand belongs on a parent object.
void Key(AnimationClip& clip, std::string_view path, float time, const Vector3& position, const Vector3& degrees) {
  clip.AddPositionKey(path, time, position);
  clip.AddRotationKey(path, time, degrees);
}
}  // namespace

AnimationClipPtr WeaponClips::Idle(std::string_view modelPath) {
  auto clip = NewClip("idle", WrapMode::Loop, 3.0f);
  Key(*clip, modelPath, 0.0f, {0, 0, 0}, {0, 0, 0});
  Key(*clip, modelPath, 1.5f, {0.003f, -0.006f, 0}, {0.6f, 0.3f, 0});
  Key(*clip, modelPath, 3.0f, {0, 0, 0}, {0, 0, 0});
  return clip;
}

AnimationClipPtr WeaponClips::Fire(std::string_view modelPath, float kickBack, float kickUpDegrees) {
  auto clip = NewClip("fire", WrapMode::Once, 0.2f);
  Key(*clip, modelPath, 0.0f, {0, 0, 0}, {0, 0, 0});
  // A kickBack of 0.05 moves the model back by 0.05 and up by 0.01. The kick peaks after 0.03 s
  // and takes 0.17 s to settle.
  Key(*clip, modelPath, 0.03f, {0, 0.2f * kickBack, -kickBack}, {-kickUpDegrees, 0, 0});
  Key(*clip, modelPath, 0.2f, {0, 0, 0}, {0, 0, 0});
  return clip;
}

AnimationClipPtr WeaponClips::Reload(std::string_view modelPath) {
  auto clip = NewClip("reload", WrapMode::Once, 1.0f);
  Key(*clip, modelPath, 0.0f, {0, 0, 0}, {0, 0, 0});
  Key(*clip, modelPath, 0.2f, {0, -0.12f, 0}, {20, 0, -30});
  Key(*clip, modelPath, 0.45f, {0, -0.14f, 0}, {22, 0, -35});    // magazine out
  Key(*clip, modelPath, 0.6f, {0, -0.1f, 0.02f}, {15, 0, -30});  // magazine in
  Key(*clip, modelPath, 0.85f, {0, -0.04f, 0}, {5, 0, -10});
  Key(*clip, modelPath, 1.0f, {0, 0, 0}, {0, 0, 0});
  return clip;
}

AnimationClipPtr WeaponClips::Deploy(std::string_view modelPath) {
  auto clip = NewClip("deploy", WrapMode::Once, 1.0f);
  Key(*clip, modelPath, 0.0f, {0, -0.3f, -0.1f}, {40, 0, 0});
  // Rises slightly past the held pose before it settles.
  Key(*clip, modelPath, 0.7f, {0, 0.01f, 0}, {-2, 0, 0});
  Key(*clip, modelPath, 1.0f, {0, 0, 0}, {0, 0, 0});
  return clip;
}

}  // namespace engine

// AnimationClip: keyframed curves on the transforms of a bone tree.
//
// A track animates the local position, rotation or scale of one bone, named by its
// path below the animated object ("" is the object itself, "Hips/Spine1" a
// descendant). Values between keys are interpolated linearly (rotations by slerp,
// so neighbouring rotation keys must be less than 180 degrees apart); before the
// first and after the last key the end values hold. Clips are shared between
// players (AnimationClipPtr); the wrap mode is the only value game code changes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/WrapMode.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Transform;

class AnimationClip {
 public:
  enum class Property { LocalPosition, LocalRotation, LocalScale };
  struct Track {
    std::string path;
    Property property = Property::LocalPosition;
    std::vector<float> times;           // seconds, ascending
    std::vector<Vector3> vectors;       // position and scale keys
    std::vector<Quaternion> rotations;  // rotation keys
  };

  // A length of 0 means "the time of the last key".
  explicit AnimationClip(std::string name, float lengthSeconds = 0.0f);

  std::string name;
  WrapMode wrapMode = WrapMode::Default;

  // Adds a key; a key at a time that already has one replaces it.
  void AddPositionKey(std::string_view path, float time, const Vector3& position);
  void AddRotationKey(std::string_view path, float time, const Vector3& eulerDegrees);
  void AddRotationKey(std::string_view path, float time, const Quaternion& rotation);
  void AddScaleKey(std::string_view path, float time, const Vector3& scale);

  float length() const;
  const std::vector<Track>& tracks() const { return tracks_; }
  Vector3 SampleVector(const Track& track, float time) const;
  Quaternion SampleRotation(const Track& track, float time) const;

  // The bone of each track under root (none where the path names no bone). Handles,
  // so a bone destroyed later is skipped rather than written through a stale pointer.
  std::vector<Handle<GameObject>> Bind(Transform& root) const;
  // Writes the clip's values at a clip time (already wrapped) to the bound bones still alive.
  void Apply(const std::vector<Handle<GameObject>>& bones, float time) const;

 private:
  Track& TrackFor(std::string_view path, Property property);
  static size_t KeyIndex(Track& track, float time);

  float lengthSeconds_;
  std::vector<Track> tracks_;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace engine

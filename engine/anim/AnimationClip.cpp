// AnimationClip: key storage, interpolation and application to bones.
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"

namespace engine {

// Stores keyframes in tracks, one per bone path and property, and writes their interpolated values
// to bones. The Add functions keep each track's keys sorted by time, which the search in Segment
// relies on. Bind resolves the paths once into a list parallel to the tracks, and Apply samples
// every track into the bone at the same index, so a clip that gains tracks must be bound again.
// WrapTime brings a running time into the clip's range beforehand.
float WrapTime(WrapMode mode, float time, float length) {
  if (length <= 0.0f) return 0.0f;
  switch (mode) {
    case WrapMode::Loop: {
      // fmod keeps the sign of the time, so backward play needs the correction: -0.25 in a clip of
      // length 1 becomes 0.75.
      const float wrapped = std::fmod(time, length);
      return wrapped < 0.0f ? wrapped + length : wrapped;
    }
    case WrapMode::PingPong: return math::PingPong(time, length);
    default: return math::Clamp(time, 0.0f, length);
  }
}

AnimationClip::AnimationClip(std::string clipName, float lengthSeconds)
    : name(std::move(clipName)), lengthSeconds_(std::max(0.0f, lengthSeconds)) {}

// The reference holds only until another track is added, since push_back may move the tracks.
AnimationClip::Track& AnimationClip::TrackFor(std::string_view path, Property property) {
  for (Track& track : tracks_) {
    if (track.path == path && track.property == property) return track;
  }
  tracks_.push_back(Track{std::string(path), property, {}, {}, {}});
  return tracks_.back();
}

// Finds the slot for a key and keeps times and values the same length. With keys at 0 and 1, a key
// at 0.5 goes in at index 1 with a placeholder that the caller overwrites. An exactly equal time
// returns the existing slot, so adding a key twice replaces its value.
size_t AnimationClip::KeyIndex(Track& track, float time) {
  const auto at = std::lower_bound(track.times.begin(), track.times.end(), time);
  const auto index = static_cast<size_t>(at - track.times.begin());
  if (at != track.times.end() && *at == time) return index;
  track.times.insert(at, time);
  if (track.property == Property::LocalRotation) {
    track.rotations.insert(track.rotations.begin() + static_cast<std::ptrdiff_t>(index), math::kIdentity);
  } else {
    track.vectors.insert(track.vectors.begin() + static_cast<std::ptrdiff_t>(index), Vector3(0.0f));
  }
  return index;
}

void AnimationClip::AddPositionKey(std::string_view path, float time, const Vector3& position) {
  Track& track = TrackFor(path, Property::LocalPosition);
  track.vectors[KeyIndex(track, time)] = position;
}

void AnimationClip::AddRotationKey(std::string_view path, float time, const Vector3& eulerDegrees) {
  AddRotationKey(path, time, math::Euler(eulerDegrees));
}

void AnimationClip::AddRotationKey(std::string_view path, float time, const Quaternion& rotation) {
  Track& track = TrackFor(path, Property::LocalRotation);
  track.rotations[KeyIndex(track, time)] = glm::normalize(rotation);
}

void AnimationClip::AddScaleKey(std::string_view path, float time, const Vector3& scale) {
  Track& track = TrackFor(path, Property::LocalScale);
  track.vectors[KeyIndex(track, time)] = scale;
}

// A length given to the constructor wins, even if keys lie beyond it; otherwise the clip ends at
// its latest key, or at 0 without keys.
float AnimationClip::length() const {
  if (lengthSeconds_ > 0.0f) return lengthSeconds_;
  float last = 0.0f;
  for (const Track& track : tracks_) {
    if (!track.times.empty()) last = std::max(last, track.times.back());
  }
  return last;
}

namespace {
// Index of the key at or before time and the fraction towards the next one.
std::pair<size_t, float> Segment(const std::vector<float>& times, float time) {
  if (times.size() < 2 || time <= times.front()) return {0, 0.0f};
  if (time >= times.back()) return {times.size() - 1, 0.0f};
  // For keys at 0, 1 and 3 and a time of 2, upper_bound finds index 2, so the result is key 1 with
  // a fraction of (2 - 1) / 2 = 0.5.
  const auto next = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  const float span = times[next] - times[next - 1];
  return {next - 1, span > 0.0f ? (time - times[next - 1]) / span : 0.0f};
}
}  // namespace

Vector3 AnimationClip::SampleVector(const Track& track, float time) const {
  if (track.vectors.empty()) return Vector3(0.0f);
  const auto [index, fraction] = Segment(track.times, time);
  // At the last key the fraction is 0, and returning here keeps index + 1 from reading past the
  // end.
  if (fraction <= 0.0f) return track.vectors[index];
  return track.vectors[index] + (track.vectors[index + 1] - track.vectors[index]) * fraction;
}

Quaternion AnimationClip::SampleRotation(const Track& track, float time) const {
  if (track.rotations.empty()) return math::kIdentity;
  const auto [index, fraction] = Segment(track.times, time);
  if (fraction <= 0.0f) return track.rotations[index];
  return math::Slerp(track.rotations[index], track.rotations[index + 1], fraction);
}

std::vector<Handle<GameObject>> AnimationClip::Bind(Transform& root) const {
  std::vector<Handle<GameObject>> bones;
  bones.reserve(tracks_.size());
  for (const Track& track : tracks_) {
    Transform* bone = track.path.empty() ? &root : root.Find(track.path);
    // A path without a bone still gets an entry, an empty handle, so that the list stays in step
    // with tracks_.
    bones.emplace_back(bone != nullptr ? &bone->gameObject() : nullptr);
  }
  return bones;
}

void AnimationClip::Apply(const std::vector<Handle<GameObject>>& bones, float time) const {
  for (size_t i = 0; i < tracks_.size() && i < bones.size(); ++i) {
    GameObject* object = bones[i].Get();
    // A track without a bone is skipped and the others still play, so a clip can run on a rig that
    // lacks some of its bones.
    if (object == nullptr) continue;
    Transform* bone = &object->transform();
    const Track& track = tracks_[i];
    switch (track.property) {
      case Property::LocalPosition: bone->SetLocalPosition(SampleVector(track, time)); break;
      case Property::LocalRotation: bone->SetLocalRotation(SampleRotation(track, time)); break;
      case Property::LocalScale: bone->SetLocalScale(SampleVector(track, time)); break;
    }
  }
}

}  // namespace engine

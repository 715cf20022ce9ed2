// AnimationState: one clip inside a legacy clip player, with its own time, speed
// and wrap mode. Owned by the Animation component; valid while the player lives.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Handle.h"

namespace engine {

class GameObject;

class AnimationState {
 public:
  AnimationState(AnimationClipPtr clip, std::string name) : clip_(std::move(clip)), name_(std::move(name)) {}

  float time = 0.0f;                      // seconds since the clip's start, before wrapping
  float speed = 1.0f;                     // 2 plays twice as fast; negative plays backwards
  WrapMode wrapMode = WrapMode::Default;  // Default: the clip's own mode

  const AnimationClipPtr& clip() const { return clip_; }
  const std::string& name() const { return name_; }
  bool enabled() const { return enabled_; }
  float length() const { return clip_->length(); }
  float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
  void SetNormalizedTime(float normalized) { time = normalized * length(); }
  // The mode in force: this state's, else the clip's, else Once.
  WrapMode effectiveWrapMode() const;

 private:
  friend class Animation;
  AnimationClipPtr clip_;
  std::string name_;
  bool enabled_ = false;
  std::vector<Handle<GameObject>> bones_;
  bool bound_ = false;
};

}  // namespace engine

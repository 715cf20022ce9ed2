// Animation: the legacy clip player. It holds named clip states and plays one at a
// time on its object's bone tree (paths in the clips are relative to this object).
//
//   animation->Rewind(fire);
//   animation->State(fire).speed = 2.2f;
//   animation->Play(fire);
//
// Each Update advances the playing state by the frame time times its speed, wraps
// it by its mode and writes the sampled pose. A Once clip writes its last pose,
// then stops and rewinds. With playAutomatically the default clip starts on Start.
// Frame thread only; states live as long as the component.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/core/Component.h"

namespace engine {

class Animation : public Component {
 public:
  AnimationClipPtr clip;  // the default clip (Play() without a clip)
  bool playAutomatically = true;

  // Adds a clip under a name (its own name by default); a name already there is replaced.
  AnimationState& AddClip(AnimationClipPtr clip, std::string_view name = {});
  // The state of a clip, added on first use.
  AnimationState& State(const AnimationClipPtr& clip);
  AnimationState* FindState(std::string_view name);
  size_t clipCount() const { return states_.size(); }

  // Plays a state and stops the others; a stopped state starts from its time
  // (0 unless it was set). False (and a warning) for an unknown name or no clip.
  bool Play();
  bool Play(std::string_view name);
  bool Play(const AnimationClipPtr& clip);
  // Sets the time of one state (or all) back to 0.
  void Rewind(std::string_view name);
  void Rewind(const AnimationClipPtr& clip);
  void Rewind();
  // Stops every state and rewinds it; the pose stays where it is.
  void Stop();
  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;
  // Writes the pose of the playing state at its current time now.
  void Sample();

  void Start() override;
  void Update() override;

 private:
  void PlayState(AnimationState& state);
  void ApplyState(AnimationState& state);

  std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace engine

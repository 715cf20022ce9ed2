// Animation: state bookkeeping and per-frame playback of the legacy clip player.
#include "engine/anim/Animation.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// Keeps a list of clip states and plays them on the object's bones. The Play overloads look up or
// add a state and end in PlayState, which leaves it as the only enabled one. Update then advances
// enabled states and has ApplyState write their pose, binding the clip to the bones on first use.
// A state's time is stored unwrapped and is wrapped only for sampling.
WrapMode AnimationState::effectiveWrapMode() const {
  if (wrapMode != WrapMode::Default) return wrapMode;
  return clip_->wrapMode != WrapMode::Default ? clip_->wrapMode : WrapMode::Once;
}

AnimationState& Animation::AddClip(AnimationClipPtr newClip, std::string_view name) {
  assert(newClip != nullptr);
  const std::string stateName(name.empty() ? std::string_view(newClip->name) : name);
  auto state = std::make_unique<AnimationState>(std::move(newClip), stateName);
  for (auto& existing : states_) {
    if (existing->name() == stateName) {
      // The old state is destroyed here, so references and pointers to it from State or FindState
      // no longer hold. The new state starts unbound and is bound again when first applied.
      existing = std::move(state);
      return *existing;
    }
  }
  states_.push_back(std::move(state));
  return *states_.back();
}

AnimationState& Animation::State(const AnimationClipPtr& stateClip) {
  for (auto& state : states_) {
    if (state->clip() == stateClip) return *state;
  }
  // The lookup goes by clip, but adding goes by name: a different clip with the same name loses
  // its state to this one.
  return AddClip(stateClip);
}

AnimationState* Animation::FindState(std::string_view name) {
  for (auto& state : states_) {
    if (state->name() == name) return state.get();
  }
  return nullptr;
}

bool Animation::Play() {
  if (clip == nullptr) {
    Log::Warning("Animation.Play: '" + gameObject().name + "' has no default clip");
    return false;
  }
  return Play(clip);
}

bool Animation::Play(std::string_view name) {
  AnimationState* state = FindState(name);
  if (state == nullptr) {
    Log::Warning("Animation.Play: '" + gameObject().name + "' has no clip named '" + std::string(name) + "'");
    return false;
  }
  PlayState(*state);
  return true;
}

bool Animation::Play(const AnimationClipPtr& playClip) {
  if (playClip == nullptr) return false;
  PlayState(State(playClip));
  return true;
}

void Animation::PlayState(AnimationState& state) {
  for (auto& other : states_) {
    if (other.get() != &state && other->enabled_) {
      other->enabled_ = false;
      other->time = 0.0f;
    }
  }
  // The state's own time is left alone, so playing one that is already running carries on; call
  // Rewind first to start it over.
  state.enabled_ = true;
}

void Animation::Rewind(std::string_view name) {
  if (AnimationState* state = FindState(name)) state->time = 0.0f;
}

void Animation::Rewind(const AnimationClipPtr& rewindClip) {
  for (auto& state : states_) {
    if (state->clip() == rewindClip) state->time = 0.0f;
  }
}

void Animation::Rewind() {
  for (auto& state : states_) state->time = 0.0f;
}

void Animation::Stop() {
  for (auto& state : states_) {
    state->enabled_ = false;
    state->time = 0.0f;
  }
}

bool Animation::isPlaying() const {
  for (const auto& state : states_) {
    if (state->enabled_) return true;
  }
  return false;
}

bool Animation::IsPlaying(std::string_view name) const {
  for (const auto& state : states_) {
    if (state->name() == name) return state->enabled_;
  }
  return false;
}

void Animation::ApplyState(AnimationState& state) {
  if (!state.bound_) {
    state.bones_ = state.clip()->Bind(transform());
    state.bound_ = true;
  }
  state.clip()->Apply(state.bones_, WrapTime(state.effectiveWrapMode(), state.time, state.length()));
}

void Animation::Sample() {
  for (auto& state : states_) {
    if (state->enabled_) ApplyState(*state);
  }
}

void Animation::Start() {
  // A clip that was started before Start keeps playing instead of being replaced by the default.
  if (playAutomatically && clip != nullptr && !isPlaying()) Play(clip);
}

void Animation::Update() {
  const float dt = time().deltaTime();
  for (auto& state : states_) {
    if (!state->enabled_) continue;
    state->time += dt * state->speed;
    ApplyState(*state);
    const WrapMode mode = state->effectiveWrapMode();
    // The pose is written before this test, so a Once clip ends on its last frame: with length
    // 1.0, time 0.95 and a step of 0.1 it reaches 1.05, shows the pose at 1.0, then stops at 0.
    // Played backwards, a state left at time 0 ends on its first update, so its time must be set
    // first.
    const bool pastEnd = state->speed >= 0.0f ? state->time >= state->length() : state->time <= 0.0f;
    if (mode == WrapMode::Once && pastEnd) {
      state->enabled_ = false;
      state->time = 0.0f;
    }
  }
}

}  // namespace engine

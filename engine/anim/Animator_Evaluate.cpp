// Animator: the per-frame state machine step and the layered pose.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"

namespace engine {

using ConditionMode = AnimatorController::ConditionMode;
using ParameterType = AnimatorController::ParameterType;

// Steps each layer's state machine by one frame, then writes one blended pose to the bones. Update
// moves a layer's clocks and any running cross-fade first, looks for a new transition only when no
// fade is running, and calls Evaluate once after all layers have moved. The layers keep their
// progress in runs_, where a negative current means no state and a negative next means no fade.
// Evaluate starts from the rest pose and blends the layers in by order, mask and weight, so a
// later layer covers an earlier one.
void Animator::Update() {
  if (controller_ == nullptr) return;
  if (!bound_) Rebind();
  const float dt = time().deltaTime() * speed;
  for (size_t layer = 0; layer < runs_.size(); ++layer) {
    if (runs_[layer].current < 0) continue;
    Advance(layer, dt);
    // Comes after Advance, so a fade that ends in this frame can be followed by a new transition
    // in the same frame.
    if (runs_[layer].next < 0) TryTransitions(layer);
  }
  Evaluate();
}

// A hash of 0 means that no parameter scales the state. With speed 2 and a parameter of 0.5 the
// state plays at 1.
float Animator::StateSpeed(const AnimatorController::State& state) const {
  return state.speed * (state.speedParameterHash != 0 ? GetFloat(state.speedParameterHash) : 1.0f);
}

// Counts in clip lengths without wrapping: 3 s into a 2 s clip gives 1.5. A state with no motion
// or an empty clip counts as finished, so exit times up to 1 pass at once.
float Animator::NormalizedTime(const AnimatorController::State& state, float time) const {
  const float length = state.motion ? state.motion->length() : 0.0f;
  return length > 0.0f ? time / length : 1.0f;
}

void Animator::Advance(size_t layer, float dt) {
  const auto& states = controller_->layers()[layer].states;
  LayerRun& run = runs_[layer];
  run.currentTime += dt * StateSpeed(states[run.current]);
  if (run.next < 0) return;
  run.nextTime += dt * StateSpeed(states[run.next]);
  // The fade runs on dt alone, so the speeds of the two states don't change its length.
  run.fadeElapsed += dt;
  if (run.fadeElapsed < run.fadeDuration) return;
  run.current = run.next;
  // The next state keeps the time it gathered during the fade, so its motion goes on without a
  // jump.
  run.currentTime = run.nextTime;
  run.next = -1;
}

// The conditions are joined by "and", so an empty list holds and exit time alone can then start
// the transition. An unknown parameter makes the whole transition fail.
bool Animator::ConditionsHold(const AnimatorController::Transition& transition) const {
  for (const auto& condition : transition.conditions) {
    const Value* value = FindValue(condition.parameterHash);
    if (value == nullptr) return false;
    const bool holds = [&] {
      switch (condition.mode) {
        case ConditionMode::If: return value->value != 0.0f;
        case ConditionMode::IfNot: return value->value == 0.0f;
        case ConditionMode::Greater: return value->value > condition.threshold;
        case ConditionMode::Less: return value->value < condition.threshold;
        case ConditionMode::Equals: return value->value == condition.threshold;
        case ConditionMode::NotEqual: return value->value != condition.threshold;
      }
      return false;
    }();
    if (!holds) return false;
  }
  return true;
}

// Any-state transitions come before those of the current state, and the first match in list order
// wins.
bool Animator::TryTransitions(size_t layer) {
  const auto& definition = controller_->layers()[layer];
  const LayerRun& run = runs_[layer];
  for (const auto& transition : definition.anyStateTransitions) {
    if (transition.toState == run.current && !transition.canTransitionToSelf) continue;
    if (ConditionsHold(transition)) {
      StartTransition(layer, transition);
      return true;
    }
  }
  const auto& current = definition.states[run.current];
  for (const auto& transition : current.transitions) {
    // An exit time of 0.9 on a 2 s clip opens at 1.8 s and stays open after that, because the
    // normalized time isn't wrapped.
    if (transition.hasExitTime && NormalizedTime(current, run.currentTime) < transition.exitTime) continue;
    if (ConditionsHold(transition)) {
      StartTransition(layer, transition);
      return true;
    }
  }
  return false;
}

void Animator::StartTransition(size_t layer, const AnimatorController::Transition& transition) {
  for (const auto& condition : transition.conditions) {
    Value* value = FindValue(condition.parameterHash);
    // Uses up the triggers that were tested, so one firing starts one transition. Layers run in
    // order, so a later layer already sees the trigger cleared.
    if (value != nullptr && value->type == ParameterType::Trigger) value->value = 0.0f;
  }
  LayerRun& run = runs_[layer];
  if (transition.durationSeconds <= 0.0f) {
    run.current = transition.toState;
    run.currentTime = 0.0f;
    run.next = -1;
    return;
  }
  run.next = transition.toState;
  run.nextTime = 0.0f;
  run.fadeElapsed = 0.0f;
  run.fadeDuration = transition.durationSeconds;
}

// Overwrites just the bones that the clip has tracks for, so the caller must fill the pose
// beforehand. A negative bone index marks a track without a bone.
void Animator::SampleState(size_t layer, int state, float time, Pose& pose) const {
  const auto& definition = controller_->layers()[layer].states[static_cast<size_t>(state)];
  if (definition.motion == nullptr) return;
  const AnimationClip& clip = *definition.motion;
  const float clipTime = WrapTime(definition.loop ? WrapMode::Loop : WrapMode::ClampForever, time, clip.length());
  const auto& tracks = clip.tracks();
  const auto& bones = trackBones_[layer][static_cast<size_t>(state)];
  for (size_t t = 0; t < tracks.size() && t < bones.size(); ++t) {
    if (bones[t] < 0) continue;
    const auto b = static_cast<size_t>(bones[t]);
    switch (tracks[t].property) {
      case AnimationClip::Property::LocalPosition: pose.positions[b] = clip.SampleVector(tracks[t], clipTime); break;
      case AnimationClip::Property::LocalRotation: pose.rotations[b] = clip.SampleRotation(tracks[t], clipTime); break;
      case AnimationClip::Property::LocalScale: pose.scales[b] = clip.SampleVector(tracks[t], clipTime); break;
    }
  }
}

namespace {
void BlendBone(size_t b, const auto& from, auto& into, float weight) {
  into.positions[b] = glm::mix(into.positions[b], from.positions[b], weight);
  into.rotations[b] = math::Slerp(into.rotations[b], from.rotations[b], weight);
  into.scales[b] = glm::mix(into.scales[b], from.scales[b], weight);
}
}  // namespace

void Animator::Evaluate() {
  if (bones_.empty()) return;
  base_ = rest_;
  const auto& layers = controller_->layers();
  for (size_t layer = 0; layer < runs_.size(); ++layer) {
    const LayerRun& run = runs_[layer];
    const float weight = layer == 0 ? 1.0f : math::Clamp01(layers[layer].weight);
    if (run.current < 0 || weight <= 0.0f) continue;
    // Starting from the layers below makes a bone without a track blend with itself and stay as it
    // was.
    layerPose_ = base_;
    SampleState(layer, run.current, run.currentTime, layerPose_);
    if (run.next >= 0) {
      nextPose_ = base_;
      SampleState(layer, run.next, run.nextTime, nextPose_);
      // After 0.1 s of a 0.25 s fade this is 0.4, so the pose is 60% current state and 40% next.
      const float fade = run.fadeDuration > 0.0f ? math::Clamp01(run.fadeElapsed / run.fadeDuration) : 1.0f;
      for (size_t b = 0; b < bones_.size(); ++b) BlendBone(b, nextPose_, layerPose_, fade);
    }
    const auto& mask = layerMasks_[layer];
    for (size_t b = 0; b < bones_.size(); ++b) {
      if (mask[b]) BlendBone(b, layerPose_, base_, weight);
    }
  }
  WritePose(base_);
}

void Animator::WritePose(const Pose& pose) {
  for (size_t b = 0; b < bones_.size(); ++b) {
    GameObject* bone = bones_[b].Get();
    // A bone whose object is gone is skipped, and the indices of the others still match the pose.
    if (bone == nullptr) continue;
    bone->transform().SetLocalPosition(pose.positions[b]);
    bone->transform().SetLocalRotation(pose.rotations[b]);
    bone->transform().SetLocalScale(pose.scales[b]);
  }
}

}  // namespace engine

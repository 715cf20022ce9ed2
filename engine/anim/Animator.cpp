// Animator: binding, parameters and direct state changes.
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

using ParameterType = AnimatorController::ParameterType;

// Holds one animator's own state for a shared, const controller: parameter values, one run per
// layer and the bone lists. SetController fills the first two from the controller's parameters and
// layers, and Rebind builds the bone lists, which share one index per bone. Setters reach a value
// through Writable, which checks its type, and getters through FindValue. Play and the state
// queries use the same layer and state indices for runs_ and for the controller's vectors.
void Animator::SetController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  values_.clear();
  runs_.clear();
  if (controller_ == nullptr) return;
  for (const auto& parameter : controller_->parameters()) {
    values_.push_back(Value{parameter.hash, parameter.type, parameter.defaultValue});
  }
  for (const auto& layer : controller_->layers()) {
    LayerRun run;
    // -1 marks a layer without states, for which the current state queries return 0.
    run.current = layer.states.empty() ? -1 : layer.defaultState;
    runs_.push_back(run);
  }
  bound_ = false;
}

// Rebuilds every list from empty, in order of dependence: the tracks first, because they decide
// which bones are listed, then the rest pose and the masks, which hold one entry per listed bone.
void Animator::Rebind() {
  bound_ = true;
  bones_.clear();
  bonePaths_.clear();
  trackBones_.clear();
  layerMasks_.clear();
  if (controller_ == nullptr) return;
  // Gives the index of a path and adds its bone on first use, so tracks of several clips on one
  // bone share a slot. bonePaths_ and bones_ must grow together for the index to fit both. A path
  // that finds no bone adds nothing and gives -1.
  const auto boneIndex = [this](const std::string& path) {
    const auto found = std::find(bonePaths_.begin(), bonePaths_.end(), path);
    if (found != bonePaths_.end()) return static_cast<int>(found - bonePaths_.begin());
    Transform* bone = path.empty() ? &transform() : transform().Find(path);
    if (bone == nullptr) return -1;
    bonePaths_.push_back(path);
    bones_.emplace_back(&bone->gameObject());
    return static_cast<int>(bones_.size()) - 1;
  };
  for (const auto& layer : controller_->layers()) {
    auto& perState = trackBones_.emplace_back();
    for (const auto& state : layer.states) {
      // Added before the motion check, so a state without a clip keeps an empty list and the state
      // indices still match the controller's.
      auto& perTrack = perState.emplace_back();
      if (state.motion == nullptr) continue;
      for (const auto& track : state.motion->tracks()) perTrack.push_back(boneIndex(track.path));
    }
  }
  rest_ = Pose{};
  // The rest pose is whatever local transform the bones have at this moment, including any pose a
  // clip has already written to them.
  for (const Handle<GameObject>& bone : bones_) {
    const Transform& t = bone->transform();
    rest_.positions.push_back(t.localPosition());
    rest_.rotations.push_back(t.localRotation());
    rest_.scales.push_back(t.localScale());
  }
  for (const auto& layer : controller_->layers()) {
    auto& mask = layerMasks_.emplace_back(bones_.size(), layer.mask.empty());
    for (size_t b = 0; b < bonePaths_.size(); ++b) {
      for (const std::string& root : layer.mask) {
        const std::string& path = bonePaths_[b];
        // The '/' check matches whole path parts only: the mask Hips/Spine takes Hips/Spine and
        // Hips/Spine/Neck, but not Hips/Spine1.
        if (path == root ||
            (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/')) {
          mask[b] = true;
        }
      }
    }
  }
}

Animator::Value* Animator::FindValue(int hash) {
  for (Value& value : values_) {
    if (value.hash == hash) return &value;
  }
  return nullptr;
}

const Animator::Value* Animator::FindValue(int hash) const { return const_cast<Animator*>(this)->FindValue(hash); }

Animator::Value* Animator::Writable(int hash, ParameterType type, const char* operation) {
  Value* value = FindValue(hash);
  if (value == nullptr) return nullptr;  // "no parameter" hashes are set routinely and ignored
  if (value->type != type) {
    Log::Warning(std::string("Animator.") + operation + ": parameter " + std::to_string(hash) + " on '" +
                 gameObject().name + "' has another type");
    return nullptr;
  }
  return value;
}

void Animator::SetBool(int hash, bool value) {
  if (Value* v = Writable(hash, ParameterType::Bool, "SetBool")) v->value = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(int hash) const {
  const Value* v = FindValue(hash);
  // Ints and triggers also read as true when nonzero; a float parameter reads as false.
  return v != nullptr && v->type != ParameterType::Float && v->value != 0.0f;
}

void Animator::SetFloat(int hash, float value) {
  if (Value* v = Writable(hash, ParameterType::Float, "SetFloat")) v->value = value;
}

// Has no type check: an int, bool or trigger gives its stored number, and GetInteger relies on
// this.
float Animator::GetFloat(int hash) const {
  const Value* v = FindValue(hash);
  return v != nullptr ? v->value : 0.0f;
}

void Animator::SetInteger(int hash, int value) {
  if (Value* v = Writable(hash, ParameterType::Int, "SetInteger")) v->value = static_cast<float>(value);
}

// The cast drops the fraction, so a float parameter of 2.7 reads as 2.
int Animator::GetInteger(int hash) const { return static_cast<int>(GetFloat(hash)); }

void Animator::SetTrigger(int hash) {
  if (Value* v = Writable(hash, ParameterType::Trigger, "SetTrigger")) v->value = 1.0f;
}

void Animator::ResetTrigger(int hash) {
  if (Value* v = Writable(hash, ParameterType::Trigger, "ResetTrigger")) v->value = 0.0f;
}

bool Animator::IsTriggerSet(int hash) const {
  const Value* v = FindValue(hash);
  return v != nullptr && v->type == ParameterType::Trigger && v->value != 0.0f;
}

bool Animator::HasParameter(int hash) const { return FindValue(hash) != nullptr; }

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  // FindState also gives -1 for a layer out of range, so the indexing below needs no check of its
  // own.
  const int state = controller_ ? controller_->FindState(layer, stateHash) : -1;
  if (state < 0) {
    Log::Warning("Animator.Play: '" + gameObject().name + "' has no state " + std::to_string(stateHash) + " in layer " +
                 std::to_string(layer));
    return;
  }
  LayerRun& run = runs_[static_cast<size_t>(layer)];
  const auto& motion = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].motion;
  // A fresh run sets next back to -1, which drops a cross-fade in progress.
  run = LayerRun{};
  run.current = state;
  // 0.5 on a clip of 2 seconds starts at 1 second; a state without a clip starts at 0.
  run.currentTime = motion ? normalizedTime * motion->length() : 0.0f;
}

// Returns 0 for no state, which cannot be mistaken for a real one because AnimatorHash never
// yields 0.
int Animator::currentStateHash(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= runs_.size() || runs_[layer].current < 0) return 0;
  return controller_->layers()[layer].states[runs_[layer].current].hash;
}

float Animator::currentNormalizedTime(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= runs_.size() || runs_[layer].current < 0) return 0.0f;
  const LayerRun& run = runs_[layer];
  return NormalizedTime(controller_->layers()[layer].states[run.current], run.currentTime);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && static_cast<size_t>(layer) < runs_.size() && runs_[layer].next >= 0;
}

int Animator::nextStateHash(int layer) const {
  if (!IsInTransition(layer)) return 0;
  return controller_->layers()[layer].states[runs_[layer].next].hash;
}

}  // namespace engine

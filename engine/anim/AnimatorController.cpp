// AnimatorController: building the state machine.
#include "engine/anim/AnimatorController.h"

#include <cassert>

#include "engine/anim/AnimatorHash.h"

namespace engine {
namespace {

AnimatorController::Transition& AppendTransition(std::vector<AnimatorController::Transition>& list, int toState,
                                                 std::vector<AnimatorController::Condition> conditions,
                                                 float durationSeconds) {
  AnimatorController::Transition transition;
  transition.toState = toState;
  transition.conditions = std::move(conditions);
  transition.durationSeconds = durationSeconds;
  list.push_back(std::move(transition));
  return list.back();
}

}  // namespace

AnimatorController::AnimatorController() { layers_.push_back(Layer{"Base Layer", 1.0f, {}, {}, {}, 0}); }

int AnimatorController::AddParameter(const std::string& name, ParameterType type, float defaultValue) {
  const int hash = AnimatorHash(name);
  if (FindParameter(hash) == nullptr) parameters_.push_back(Parameter{name, hash, type, defaultValue});
  return hash;
}

int AnimatorController::AddLayer(const std::string& name, float weight, std::vector<std::string> mask) {
  layers_.push_back(Layer{name, weight, std::move(mask), {}, {}, 0});
  return static_cast<int>(layers_.size()) - 1;
}

int AnimatorController::AddState(int layer, const std::string& name, AnimationClipPtr motion, bool loop) {
  State state;
  state.name = name;
  state.hash = AnimatorHash(name);
  state.motion = std::move(motion);
  state.loop = loop;
  auto& states = layers_.at(layer).states;
  states.push_back(std::move(state));
  return static_cast<int>(states.size()) - 1;
}

AnimatorController::Transition& AnimatorController::AddTransition(int layer, int fromState, int toState,
                                                                  std::vector<Condition> conditions,
                                                                  float durationSeconds) {
  // A transition without conditions or exit time would fire every frame.
  assert(!conditions.empty());
  return AppendTransition(state(layer, fromState).transitions, toState, std::move(conditions), durationSeconds);
}

AnimatorController::Transition& AnimatorController::AddExitTransition(int layer, int fromState, int toState,
                                                                      float exitTime, float durationSeconds,
                                                                      std::vector<Condition> conditions) {
  Transition& transition =
      AppendTransition(state(layer, fromState).transitions, toState, std::move(conditions), durationSeconds);
  transition.hasExitTime = true;
  transition.exitTime = exitTime;
  return transition;
}

AnimatorController::Transition& AnimatorController::AddAnyStateTransition(int layer, int toState,
                                                                          std::vector<Condition> conditions,
                                                                          float durationSeconds) {
  assert(!conditions.empty());
  return AppendTransition(layers_.at(layer).anyStateTransitions, toState, std::move(conditions), durationSeconds);
}

const AnimatorController::Parameter* AnimatorController::FindParameter(int hash) const {
  for (const Parameter& parameter : parameters_) {
    if (parameter.hash == hash) return &parameter;
  }
  return nullptr;
}

int AnimatorController::FindState(int layer, int hash) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
  const auto& states = layers_[layer].states;
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].hash == hash) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine

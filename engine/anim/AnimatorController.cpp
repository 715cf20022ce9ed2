// AnimatorController: building the state machine.
#include "engine/anim/AnimatorController.h"

#include <cassert>

#include "engine/anim/AnimatorHash.h"

namespace engine {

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
  Transition transition;
  transition.toState = toState;
  transition.conditions = std::move(conditions);
  transition.durationSeconds = durationSeconds;
  auto& list = state(layer, fromState).transitions;
  list.push_back(std::move(transition));
  return list.back();
}

AnimatorController::Transition& AnimatorController::AddExitTransition(int layer, int fromState, int toState,
                                                                      float exitTime, float durationSeconds,
                                                                      std::vector<Condition> conditions) {
  Transition transition;
  transition.toState = toState;
  transition.conditions = std::move(conditions);
  transition.durationSeconds = durationSeconds;
  transition.hasExitTime = true;
  transition.exitTime = exitTime;
  auto& list = state(layer, fromState).transitions;
  list.push_back(std::move(transition));
  return list.back();
}

AnimatorController::Transition& AnimatorController::AddAnyStateTransition(int layer, int toState,
                                                                          std::vector<Condition> conditions,
                                                                          float durationSeconds) {
  assert(!conditions.empty());
  Transition transition;
  transition.toState = toState;
  transition.conditions = std::move(conditions);
  transition.durationSeconds = durationSeconds;
  auto& list = layers_.at(layer).anyStateTransitions;
  list.push_back(std::move(transition));
  return list.back();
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

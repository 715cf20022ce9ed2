// AnimatorController: the layered state machine an Animator runs, shared by every
// animator that uses it (AnimatorControllerPtr). Built in code by the template
// that needs it: parameters, then per layer the states (each with a clip, or none
// to let the layers below show through) and the transitions between them.
//
// Parameters and states are addressed by AnimatorHash of their names. A transition
// fires when all its conditions hold (and, with an exit time, once the source
// state has run that far); triggers in its conditions are consumed when it fires.
// Layer 0 drives the whole bone tree; higher layers override the bones under their
// mask (paths below the animated object) by their weight.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimatorController {
 public:
  enum class ParameterType { Float, Int, Bool, Trigger };
  struct Parameter {
    std::string name;
    int hash = 0;
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1
  };
  enum class ConditionMode {
    If,       // a bool is true or a trigger is pending
    IfNot,    // a bool is false
    Greater,  // a float or int is above the threshold
    Less,     // a float or int is below the threshold
    Equals,   // an int equals the threshold
    NotEqual,
  };
  struct Condition {
    int parameterHash = 0;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
  };
  struct Transition {
    int toState = 0;  // index in the layer
    std::vector<Condition> conditions;
    float durationSeconds = 0.1f;  // cross-fade; 0 switches at once
    bool hasExitTime = false;
    float exitTime = 1.0f;             // normalised time of the source state
    bool canTransitionToSelf = false;  // any-state transitions only
  };
  struct State {
    std::string name;
    int hash = 0;
    AnimationClipPtr motion;  // none: the layers below show through
    bool loop = true;         // false: holds the last pose
    float speed = 1.0f;
    int speedParameterHash = 0;  // a float parameter multiplying speed; 0: none
    std::vector<Transition> transitions;
  };
  struct Layer {
    std::string name;
    float weight = 1.0f;            // layer 0 always weighs 1
    std::vector<std::string> mask;  // bone paths whose subtrees the layer drives; empty: all
    std::vector<State> states;
    std::vector<Transition> anyStateTransitions;
    int defaultState = 0;
  };

  AnimatorController();  // with the base layer 0, "Base Layer"

  // Returns the parameter's hash; a name added twice keeps the first.
  int AddParameter(const std::string& name, ParameterType type, float defaultValue = 0.0f);
  int AddLayer(const std::string& name, float weight, std::vector<std::string> mask);
  // Returns the state's index in the layer; the first state added is the default.
  int AddState(int layer, const std::string& name, AnimationClipPtr motion, bool loop = true);
  State& state(int layer, int index) { return layers_.at(layer).states.at(index); }
  Transition& AddTransition(int layer, int fromState, int toState, std::vector<Condition> conditions,
                            float durationSeconds = 0.1f);
  // A transition after the source state ran to exitTime (normalised), with optional conditions.
  Transition& AddExitTransition(int layer, int fromState, int toState, float exitTime = 1.0f,
                                float durationSeconds = 0.1f, std::vector<Condition> conditions = {});
  Transition& AddAnyStateTransition(int layer, int toState, std::vector<Condition> conditions,
                                    float durationSeconds = 0.1f);
  void SetDefaultState(int layer, int index) { layers_.at(layer).defaultState = index; }

  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<Layer>& layers() const { return layers_; }
  const Parameter* FindParameter(int hash) const;
  // Index of the state with this hash in the layer, or -1.
  int FindState(int layer, int hash) const;

 private:
  std::vector<Parameter> parameters_;
  std::vector<Layer> layers_;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine

// Animator: runs an AnimatorController on its object's bone tree.
//
// Parameters are addressed by hashed names (StringToHash, hashed once at setup);
// a hash that names no parameter of the controller is ignored by every setter and
// reads as false or 0. A trigger stays pending until a transition consumes it or
// it is reset, so one SetTrigger fires at most one transition.
//
// In its Update the animator advances every layer by the frame time times `speed`,
// takes the transitions that are due and writes the blended pose of all layers to
// the bones. Code that adjusts bones after the animation (aiming the spine) does so
// in LateUpdate. Frame thread only.
#pragma once

#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
 public:
  static int StringToHash(std::string_view name) { return AnimatorHash(name); }

  float speed = 1.0f;  // multiplies the frame time of every layer

  // Sets the controller (none stops animating); parameters take their defaults and
  // every layer starts in its default state. Bones are found, and their rest pose
  // taken, at the next Update (so a template may build the bones afterwards).
  void SetController(AnimatorControllerPtr controller);
  const AnimatorControllerPtr& controller() const { return controller_; }
  // Finds the bones and their rest pose again now (after the bone tree changed).
  void Rebind();

  void SetBool(int hash, bool value);
  bool GetBool(int hash) const;
  void SetFloat(int hash, float value);
  float GetFloat(int hash) const;
  void SetInteger(int hash, int value);
  int GetInteger(int hash) const;
  void SetTrigger(int hash);
  void ResetTrigger(int hash);
  bool IsTriggerSet(int hash) const;
  bool HasParameter(int hash) const;
  // By name, for tools and tests; game code hashes once.
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }

  // Jumps a layer to a state at a normalised time, without a cross-fade. An
  // unknown state is logged and ignored.
  void Play(int stateHash, int layer = 0, float normalizedTime = 0.0f);
  int currentStateHash(int layer = 0) const;
  // Time in the current state over its clip's length (1.5: half way through the second loop).
  float currentNormalizedTime(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // The state being faded to, or 0.
  int nextStateHash(int layer = 0) const;

  void Update() override;

 private:
  struct LayerRun {
    int current = 0;
    float currentTime = 0.0f;
    int next = -1;
    float nextTime = 0.0f;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
  };
  struct Pose {
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    std::vector<Vector3> scales;
  };
  struct Value {
    int hash;
    AnimatorController::ParameterType type;
    float value;
  };

  Value* FindValue(int hash);
  const Value* FindValue(int hash) const;
  Value* Writable(int hash, AnimatorController::ParameterType type, const char* operation);
  // Animator_Evaluate.cpp
  void Advance(size_t layer, float dt);
  bool TryTransitions(size_t layer);
  bool ConditionsHold(const AnimatorController::Transition& transition) const;
  void StartTransition(size_t layer, const AnimatorController::Transition& transition);
  float StateSpeed(const AnimatorController::State& state) const;
  float NormalizedTime(const AnimatorController::State& state, float time) const;
  void SampleState(size_t layer, int state, float time, Pose& pose) const;
  void Evaluate();
  void WritePose(const Pose& pose);

  AnimatorControllerPtr controller_;
  std::vector<Value> values_;
  std::vector<LayerRun> runs_;
  std::vector<Handle<GameObject>> bones_;  // handles: a destroyed bone is skipped
  bool bound_ = false;
  std::vector<std::string> bonePaths_;
  Pose rest_;
  std::vector<std::vector<bool>> layerMasks_;              // per layer, per bone
  std::vector<std::vector<std::vector<int>>> trackBones_;  // per layer, per state, per track
  Pose base_, layerPose_, nextPose_;
};

}  // namespace engine

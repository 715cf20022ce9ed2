// The soldier body's states and transitions.
#include "player/SoldierAnimationController.h"

#include <memory>
#include <vector>

#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidRig.h"

namespace {

using Controller = engine::AnimatorController;
using Clips = engine::HumanoidClips;
using Mode = Controller::ConditionMode;
using Type = Controller::ParameterType;

// Builds the state machine that turns SoldierAnimation's parameters into clips. AddParameters
// registers the names and returns their hashes, which the two layer builders use in their
// transition conditions, so it has to run first. The base layer chooses one whole-body movement
// through conditions that exclude each other, while the upper-body layer plays holds, shots and
// reloads over it. The finished controller is built once and shared.
constexpr float kFade = 0.15f;

Controller::Condition Is(int hash) { return {hash, Mode::If}; }
Controller::Condition IsNot(int hash) { return {hash, Mode::IfNot}; }

struct Parameters {
  // The index is the weapon pose: 0 rifle, 1 pistol, 2 knife. Reload has two entries because the
  // knife has none.
  int idle[3], shoot[3], reload[2];
  int run[3], crouch[3];  // forward, left, right
  int idleCrouch, death, jump, speed, reloadTime;
};

Parameters AddParameters(Controller& c) {
  Parameters p{};
  const char* idle[] = {"IdleRifle", "IdlePistol", "IdleKnife"};
  const char* shoot[] = {"RifleShoot", "PistolShoot", "KnifeShoot"};
  for (int i = 0; i < 3; ++i) {
    // These names must equal the strings SoldierAnimation hashes in Setup, or its values would not
    // reach the conditions built here.
    p.idle[i] = c.AddParameter(idle[i], Type::Bool);
    p.shoot[i] = c.AddParameter(shoot[i], Type::Trigger);
  }
  p.reload[0] = c.AddParameter("ReloadRifle", Type::Trigger);
  p.reload[1] = c.AddParameter("ReloadPistol", Type::Trigger);
  const char* run[] = {"RunForward", "RunLeft", "RunRight"};
  const char* crouch[] = {"CrouchForward", "CrouchLeft", "CrouchRight"};
  for (int i = 0; i < 3; ++i) {
    p.run[i] = c.AddParameter(run[i], Type::Bool);
    p.crouch[i] = c.AddParameter(crouch[i], Type::Bool);
  }
  p.idleCrouch = c.AddParameter("IdleCrouch", Type::Bool);
  p.death = c.AddParameter("death", Type::Bool);
  p.jump = c.AddParameter("jump", Type::Bool);
  // Starting at 1 lets the walk states play at normal speed until the first speed sample is
  // written.
  p.speed = c.AddParameter("Speed", Type::Float, 1.0f);
  p.reloadTime = c.AddParameter("RelaodTime", Type::Float, 1.0f);
  return p;
}

// Legs: whichever of death, jump, a crouch walk, a run or standing holds, in that order.
void AddLowerBody(Controller& c, const Parameters& p) {
  const Clips::Direction directions[] = {Clips::Direction::Forward, Clips::Direction::Left, Clips::Direction::Right};
  const int stand = c.AddState(0, "Stand", Clips::Stand());
  const int death = c.AddState(0, "Death", Clips::Death(), false);
  c.AddAnyStateTransition(0, death, {Is(p.death)}, kFade);
  const int jump = c.AddState(0, "Jump", Clips::Jump(), false);
  // The excluded flags create the priority. With jump and death both on, this condition fails and
  // only the death transition holds.
  c.AddAnyStateTransition(0, jump, {Is(p.jump), IsNot(p.death)}, kFade);
  const char* crouchNames[] = {"CrouchForward", "CrouchLeft", "CrouchRight"};
  const char* runNames[] = {"RunForward", "RunLeft", "RunRight"};
  for (int i = 0; i < 3; ++i) {
    const int crouch = c.AddState(0, crouchNames[i], Clips::CrouchWalk(directions[i]));
    c.state(0, crouch).speedParameterHash = p.speed;
    // Needs the direction flag and IdleCrouch together, so a crouch direction left on after
    // standing up cannot bring the crouch walk back.
    c.AddAnyStateTransition(0, crouch, {Is(p.crouch[i]), Is(p.idleCrouch), IsNot(p.jump), IsNot(p.death)}, kFade);
  }
  const int crouchIdle = c.AddState(0, "IdleCrouch", Clips::CrouchIdle());
  // All three directions must be off, otherwise the idle crouch and a crouch walk would qualify at
  // the same time.
  c.AddAnyStateTransition(
      0, crouchIdle,
      {Is(p.idleCrouch), IsNot(p.crouch[0]), IsNot(p.crouch[1]), IsNot(p.crouch[2]), IsNot(p.jump), IsNot(p.death)},
      kFade);
  for (int i = 0; i < 3; ++i) {
    const int run = c.AddState(0, runNames[i], Clips::Run(directions[i]));
    c.state(0, run).speedParameterHash = p.speed;
    c.AddAnyStateTransition(0, run, {Is(p.run[i]), IsNot(p.idleCrouch), IsNot(p.jump), IsNot(p.death)}, kFade);
  }
  // Lists every flag that leads to another base state, so a new movement state needs its flag
  // excluded here too.
  c.AddAnyStateTransition(
      0, stand, {IsNot(p.run[0]), IsNot(p.run[1]), IsNot(p.run[2]), IsNot(p.idleCrouch), IsNot(p.jump), IsNot(p.death)},
      kFade);
  c.SetDefaultState(0, stand);
}

// Arms: the weapon held, a shot or a reload that returns to the hold; none once dead,
// so the death moves the whole body.
void AddUpperBody(Controller& c, const Parameters& p) {
  // The mask limits this layer to the upper body, which lets the legs run while the arms shoot or
  // reload.
  const int layer = c.AddLayer("Upper Body", 1.0f, engine::HumanoidRig::UpperBodyMask());
  const Clips::Hold holds[] = {Clips::Hold::Rifle, Clips::Hold::Pistol, Clips::Hold::Knife};
  const char* holdNames[] = {"HoldRifle", "HoldPistol", "HoldKnife"};
  const char* shootNames[] = {"ShootRifle", "ShootPistol", "ShootKnife"};
  const char* reloadNames[] = {"ReloadRifle", "ReloadPistol"};
  int hold[3];
  for (int i = 0; i < 3; ++i) {
    hold[i] = c.AddState(layer, holdNames[i], Clips::HoldIdle(holds[i]));
    const int shoot = c.AddState(layer, shootNames[i], Clips::Shoot(holds[i]), false);
    // The self transition lets a shot fired during the shoot clip restart it.
    c.AddAnyStateTransition(layer, shoot, {Is(p.shoot[i]), IsNot(p.death)}, 0.05f).canTransitionToSelf = true;
    // A shot needs no flag to end: at the clip's full length, 1.0, it blends back into the hold of
    // the same weapon.
    c.AddExitTransition(layer, shoot, hold[i], 1.0f, 0.05f);
    if (i < 2) {
      const int reload = c.AddState(layer, reloadNames[i], Clips::Reload(holds[i]), false);
      // The rate written by PlayReloadAnimation stretches or shortens the clip to fit the weapon's
      // reload duration.
      c.state(layer, reload).speedParameterHash = p.reloadTime;
      c.AddAnyStateTransition(layer, reload, {Is(p.reload[i]), IsNot(p.death)}, 0.1f);
      c.AddExitTransition(layer, reload, hold[i], 1.0f, 0.1f);
    }
  }
  c.SetDefaultState(layer, hold[0]);
  // A weapon change moves between the holds; a shot or a reload ends in its own hold.
  for (int from = 0; from < 3; ++from) {
    for (int to = 0; to < 3; ++to) {
      // Going from rifle to pistol needs IdlePistol on and IdleRifle off. The second condition
      // stops two holds from switching back and forth while both flags are on.
      if (from != to) c.AddTransition(layer, hold[from], hold[to], {Is(p.idle[to]), IsNot(p.idle[from])}, kFade);
    }
  }
  const int dead = c.AddState(layer, "Dead", nullptr);
  c.AddAnyStateTransition(layer, dead, {Is(p.death)}, kFade);
}

}  // namespace

engine::AnimatorControllerPtr SoldierAnimationController() {
  // The static local is built on the first call and reused afterwards, so a change made to this
  // controller affects every body that uses it.
  static const engine::AnimatorControllerPtr shared = [] {
    auto controller = std::make_shared<Controller>();
    const Parameters parameters = AddParameters(*controller);
    AddLowerBody(*controller, parameters);
    AddUpperBody(*controller, parameters);
    return engine::AnimatorControllerPtr(controller);
  }();
  return shared;
}

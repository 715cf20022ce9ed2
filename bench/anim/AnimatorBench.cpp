// Cost of animating soldiers per engine frame: a two-layer animator (legs, and the
// upper body under its mask) on the humanoid rig, switching states now and then.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidClips.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/anim/RotationTween.h"
#include "engine/core/Engine.h"

namespace {

using Controller = engine::AnimatorController;
using Clips = engine::HumanoidClips;

std::shared_ptr<Controller> SoldierLikeController() {
  auto c = std::make_shared<Controller>();
  const int run = c->AddParameter("RunForward", Controller::ParameterType::Bool);
  const int shoot = c->AddParameter("RifleShoot", Controller::ParameterType::Trigger);
  const int stand = c->AddState(0, "Stand", Clips::Stand());
  const int forward = c->AddState(0, "RunForward", Clips::Run(Clips::Direction::Forward));
  c->AddTransition(0, stand, forward, {{run, Controller::ConditionMode::If}}, 0.15f);
  c->AddTransition(0, forward, stand, {{run, Controller::ConditionMode::IfNot}}, 0.15f);
  const int upper = c->AddLayer("Upper", 1.0f, engine::HumanoidRig::UpperBodyMask());
  const int idle = c->AddState(upper, "IdleRifle", Clips::HoldIdle(Clips::Hold::Rifle));
  const int fire = c->AddState(upper, "RifleShoot", Clips::Shoot(Clips::Hold::Rifle), false);
  c->AddTransition(upper, idle, fire, {{shoot, Controller::ConditionMode::If}}, 0.05f);
  c->AddExitTransition(upper, fire, idle, 1.0f, 0.05f);
  return c;
}

void BM_AnimateSoldiers(benchmark::State& state) {
  engine::Engine engine;
  auto controller = SoldierLikeController();
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject* body = engine.CreateObject("soldier");
    engine::HumanoidRig::Build(*body);
    auto* animator = body->AddComponent<engine::Animator>();
    animator->SetController(controller);
    animators.push_back(animator);
  }
  int frame = 0;
  const int run = engine::Animator::StringToHash("RunForward");
  const int shoot = engine::Animator::StringToHash("RifleShoot");
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < animators.size(); ++i) {
      if ((frame + static_cast<int>(i)) % 30 == 0) animators[i]->SetBool(run, !animators[i]->GetBool(run));
      if ((frame + static_cast<int>(i)) % 7 == 0) animators[i]->SetTrigger(shoot);
    }
    engine.Frame(1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimateSoldiers)->Arg(1)->Arg(16);

void BM_SpinProps(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < state.range(0); ++i) {
    engine::RotationTween::RotateForever(*engine.CreateObject("prop"), {0, 360, 0}, 4.5f, engine::Ease::InOutBack);
  }
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpinProps)->Arg(100);

}  // namespace

// Cost of one engine frame with many updating objects or many waiting routines.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

struct Spinner : engine::Component {
  float angle = 0.0f;
  void Update() override { angle += 90.0f * time().deltaTime(); }
};

struct Waiter : engine::Component {};

engine::Routine WaitForever(int* resumes) {
  while (true) {
    co_await engine::Seconds(1000.0);
    ++*resumes;
  }
}

engine::Routine EveryFrame(int* resumes) {
  while (true) {
    co_await engine::NextFrame();
    ++*resumes;
  }
}

void FrameWithUpdatingObjects(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < state.range(0); ++i) engine.CreateObject("spinner")->AddComponent<Spinner>();
  engine.Frame(1.0 / 60.0);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithUpdatingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Routines that wait for seconds and are not due: the cost of checking them.
void FrameWithWaitingRoutines(benchmark::State& state) {
  engine::Engine engine;
  int resumes = 0;
  auto* host = engine.CreateObject("host")->AddComponent<Waiter>();
  for (int i = 0; i < state.range(0); ++i) host->StartRoutine(WaitForever(&resumes));
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithWaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Routines that resume every frame.
void FrameWithRoutinesResumingEachFrame(benchmark::State& state) {
  engine::Engine engine;
  int resumes = 0;
  auto* host = engine.CreateObject("host")->AddComponent<Waiter>();
  for (int i = 0; i < state.range(0); ++i) host->StartRoutine(EveryFrame(&resumes));
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithRoutinesResumingEachFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

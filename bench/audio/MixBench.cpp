// Cost of the mixer per engine frame: sources mixed into samples, and sources only
// timed on the null output.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

void MixFrames(benchmark::State& state, bool mix) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  auto output = std::make_unique<engine::NullAudioOutput>(44100, mix);
  engine::NullAudioOutput* recording = output.get();
  engine::AudioSystem::Install(engine, std::move(output));
  engine.CreateObject("camera")->AddComponent<engine::AudioListener>();
  const auto sources = static_cast<int>(state.range(0));
  for (int i = 0; i < sources; ++i) {
    engine::GameObject* object = engine.CreateObject("source");
    object->transform().SetPosition({static_cast<float>(i), 0.0f, 5.0f});
    auto* source = object->AddComponent<engine::AudioSource>();
    source->clip = engine::ClipSynth::Named("explosion.0");
    source->loop = true;
    source->spatialBlend = 1.0f;
    source->pitch = 0.9f + 0.01f * static_cast<float>(i % 10);
    source->Play();
  }
  for (auto _ : state) {
    engine.Frame(1.0 / 60.0);
    recording->ClearRecording();
  }
  state.SetItemsProcessed(state.iterations() * sources);
}

void BM_MixSourcesIntoOneFrame(benchmark::State& state) { MixFrames(state, true); }
void BM_TimeSourcesOnTheNullOutput(benchmark::State& state) { MixFrames(state, false); }

BENCHMARK(BM_MixSourcesIntoOneFrame)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_TimeSourcesOnTheNullOutput)->Arg(1)->Arg(32);

void BM_SynthesiseAnExplosion(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::ClipSynth::Explosion(0));
}
BENCHMARK(BM_SynthesiseAnExplosion);

}  // namespace

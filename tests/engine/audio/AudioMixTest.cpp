// What the mixer hands to its output: volumes, the global listener volume, space
// and timing, read back from a recording null output.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

constexpr int kRate = 44100;

AudioClipPtr Constant(float value, float seconds) {
  return std::make_shared<AudioClip>("dc", kRate, std::vector<float>(static_cast<size_t>(seconds * kRate), value));
}

struct Mix {
  Engine engine;
  NullAudioOutput* output = nullptr;
  Mix() {
    auto recording = std::make_unique<NullAudioOutput>(kRate, true);
    output = recording.get();
    AudioSystem::Install(engine, std::move(recording));
  }
  AudioSource* Source(float value, Vector3 position = {0, 0, 0}) {
    GameObject* object = engine.CreateObject("source");
    object->transform().SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = Constant(value, 1.0f);
    return source;
  }
  float Left(size_t frame) const { return output->recorded().at(2 * frame); }
  float Right(size_t frame) const { return output->recorded().at(2 * frame + 1); }
};

TEST(AudioMix, OneSecondOfFramesMixesExactlyOneSecondOfSamples) {
  Mix mix;
  for (int i = 0; i < 60; ++i) mix.engine.Frame(1.0 / 60.0);
  // 60 frames of 16667 microseconds: the frame clock, not a sum of rounded blocks.
  EXPECT_EQ(mix.output->recorded().size(), static_cast<size_t>(2 * (60 * 16667LL * kRate / 1000000)));
}

TEST(AudioMix, VolumesMultiplyAndTheListenerVolumeScalesEverything) {
  struct Case {
    float sourceVolume, listenerVolume, expected;
  };
  for (const Case c : {Case{1.0f, 1.0f, 0.5f}, Case{0.5f, 1.0f, 0.25f}, Case{1.0f, 0.5f, 0.25f}, Case{1.0f, 0.0f, 0.0f},
                       Case{2.0f, 3.0f, 0.5f}}) {
    Mix mix;
    AudioListener::SetVolume(c.listenerVolume);
    AudioSource* source = mix.Source(0.5f);
    source->volume = c.sourceVolume;
    source->Play();
    mix.engine.Frame(0.1);
    EXPECT_FLOAT_EQ(mix.Left(100), c.expected) << c.sourceVolume << " x " << c.listenerVolume;
    EXPECT_FLOAT_EQ(mix.Right(100), c.expected);
  }
  AudioListener::SetVolume(1.0f);
}

TEST(AudioMix, ABusVolumeScalesItsSourcesAndMasterScalesEveryBus) {
  struct Case {
    float master, music, effects;
    AudioBus bus;
    float expected;
  };
  for (const Case c :
       {Case{1.0f, 1.0f, 1.0f, AudioBus::Effects, 0.5f}, Case{1.0f, 0.2f, 0.5f, AudioBus::Effects, 0.25f},
        Case{1.0f, 0.2f, 0.5f, AudioBus::Music, 0.1f}, Case{0.5f, 1.0f, 0.5f, AudioBus::Effects, 0.125f},
        Case{0.5f, 0.0f, 1.0f, AudioBus::Music, 0.0f}, Case{0.5f, 0.0f, 0.0f, AudioBus::Master, 0.25f},
        Case{4.0f, -1.0f, 1.0f, AudioBus::Effects, 0.5f}}) {
    Mix mix;
    AudioSystem::SetBusVolume(AudioBus::Master, c.master);
    AudioSystem::SetBusVolume(AudioBus::Music, c.music);
    AudioSystem::SetBusVolume(AudioBus::Effects, c.effects);
    AudioSource* source = mix.Source(0.5f);
    source->bus = c.bus;
    source->Play();
    mix.engine.Frame(0.1);
    EXPECT_FLOAT_EQ(mix.Left(100), c.expected) << c.master << " " << c.music << " " << c.effects;
  }
  for (AudioBus bus : {AudioBus::Master, AudioBus::Music, AudioBus::Effects}) AudioSystem::SetBusVolume(bus, 1.0f);
}

TEST(AudioMix, ListenerVolumeIsClampedToZeroToOne) {
  AudioListener::SetVolume(-2.0f);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  AudioListener::SetVolume(7.0f);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST(AudioMix, SourcesAddUpAndLoudSumsBendBelowFullScale) {
  Mix mix;
  mix.Source(0.25f)->Play();
  mix.Source(0.25f)->Play();
  mix.engine.Frame(0.05);
  EXPECT_FLOAT_EQ(mix.Left(10), 0.5f);
  mix.Source(0.3f)->Play();
  mix.engine.Frame(0.05);
  EXPECT_FLOAT_EQ(mix.engine.FindSubsystem<AudioSystem>()->lastPeak(), 0.8f);  // the knee: still exact
  mix.Source(0.9f)->Play();
  mix.engine.Frame(0.05);
  const float peak = mix.engine.FindSubsystem<AudioSystem>()->lastPeak();
  EXPECT_GT(peak, 0.99f);
  EXPECT_LT(peak, 1.0f);
  mix.Source(-5.0f)->Play();
  mix.output->ClearRecording();
  mix.engine.Frame(0.05);
  EXPECT_GE(mix.Left(10), -1.0f);  // never past full scale
  EXPECT_LT(mix.Left(10), -0.99f);
}

TEST(AudioMix, ADelayedStartIsSilentUntilItsSampleExactly) {
  Mix mix;
  AudioSource* source = mix.Source(0.5f);
  source->PlayDelayed(0.01f);  // 441 frames
  mix.engine.Frame(0.02);
  EXPECT_EQ(mix.Left(440), 0.0f);
  EXPECT_FLOAT_EQ(mix.Left(441), 0.5f);
}

TEST(AudioMix, AMutedSourceIsSilentButKeepsTime) {
  Mix mix;
  AudioSource* source = mix.Source(0.5f);
  source->mute = true;
  source->Play();
  mix.engine.Frame(0.3);
  EXPECT_EQ(mix.engine.FindSubsystem<AudioSystem>()->lastPeak(), 0.0f);
  EXPECT_NEAR(source->time(), 0.3f, 1e-3f);
}

TEST(AudioMix, SpatialSourcesFadeWithDistanceAndPanTowardTheirSide) {
  Mix mix;
  GameObject* ears = mix.engine.CreateObject("camera");
  ears->AddComponent<AudioListener>();
  ears->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // facing +X: world -Z is on its right
  AudioSource* right = mix.Source(0.5f, {0.0f, 0.0f, -6.0f});
  for (AudioSource* s : {right}) {
    s->spatialBlend = 1.0f;
    s->minDistance = 1.0f;
    s->maxDistance = 11.0f;
    s->Play();
  }
  mix.engine.Frame(0.01);
  EXPECT_NEAR(mix.Right(10), 0.25f, 1e-4f);             // half way from 1 to 11 units
  EXPECT_NEAR(mix.Left(10), 0.0f, 1e-4f);               // hard right
  right->transform().SetPosition({20.0f, 0.0f, 0.0f});  // ahead, beyond the far distance
  mix.output->ClearRecording();
  mix.engine.Frame(0.01);
  EXPECT_EQ(mix.Left(10), 0.0f);
  EXPECT_EQ(mix.Right(10), 0.0f);
  right->transform().SetPosition({3.0f, 0.0f, 0.0f});  // ahead: both ears alike
  right->spatialBlend = 0.5f;
  mix.output->ClearRecording();
  mix.engine.Frame(0.01);
  EXPECT_NEAR(mix.Left(10), 0.5f * (0.5f + 0.5f * 0.8f), 1e-4f);
  EXPECT_NEAR(mix.Right(10), mix.Left(10), 1e-6f);
}

TEST(AudioMix, PitchResamplesTheClip) {
  Mix mix;
  std::vector<float> ramp(kRate);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / kRate;
  AudioSource* source = mix.Source(0.0f);
  source->clip = std::make_shared<AudioClip>("ramp", kRate, std::move(ramp));
  source->pitch = 1.5f;
  source->Play();
  mix.engine.Frame(0.1);
  EXPECT_NEAR(mix.Left(1000), 1500.0f / kRate, 1e-6f);
}

}  // namespace
}  // namespace engine

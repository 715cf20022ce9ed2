// The SDL2 device: it opens on whatever this machine has (the dummy driver when there
// is no sound card), keeps its queue bounded, and keeps the same time as the null output.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#ifdef VANTORQ_HAS_SDL_AUDIO
#include "engine/audio/SdlAudioOutput.h"

namespace engine {
namespace {

AudioClipPtr Tone(float seconds) {
  return std::make_shared<AudioClip>("tone", 44100, std::vector<float>(static_cast<size_t>(seconds * 44100), 0.2f));
}

TEST(SdlAudioOutput, ADeviceOpensAndASourceOnItKeepsGameTime) {
  Engine engine;
  AudioSystem& audio = AudioSystem::Install(engine, AudioOutputKind::Device);
  ASSERT_EQ(audio.output().name().rfind("sdl:", 0), 0u) << audio.output().name();
  auto* source = engine.CreateObject("speaker")->AddComponent<AudioSource>();
  source->clip = Tone(0.25f);
  source->Play();
  engine.Frame(0.1);
  auto& device = static_cast<SdlAudioOutput&>(audio.output());
  EXPECT_GT(device.queuedFrames(), 0u);
  engine.Frame(0.1);
  EXPECT_TRUE(source->isPlaying());
  engine.Frame(0.1);
  EXPECT_FALSE(source->isPlaying());
}

TEST(SdlAudioOutput, AnUnusableDriverFallsBackToTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ScopedLogCapture log;
  Engine engine;
  AudioSystem& audio = AudioSystem::Install(engine, AudioOutputKind::Device);
  EXPECT_EQ(audio.output().name(), "sdl:dummy");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "using the dummy driver"));
}

TEST(SdlAudioOutput, TheQueueNeverGrowsPastItsCeilingWhenFramesOutrunRealTime) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Engine engine;
  auto& device = static_cast<SdlAudioOutput&>(AudioSystem::Install(engine, AudioOutputKind::Device).output());
  for (int i = 0; i < 10; ++i) engine.Frame(0.1);  // one simulated second in no real time
  EXPECT_LE(device.queuedFrames(), static_cast<size_t>(SdlAudioOutput::kMaxQueueSeconds * device.sampleRate()));
  EXPECT_GT(device.droppedBlocks(), 0);
}

}  // namespace
}  // namespace engine
#endif

// Sources keep time through a real engine on the null output: play, delay, loop,
// pitch, one-shots, stop and activation.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

AudioClipPtr Tone(float seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * 44100), 0.5f);
  return std::make_shared<AudioClip>("tone", 44100, std::move(samples));
}

struct Fixture {
  Engine engine;
  AudioSource* source = nullptr;
  Fixture() {
    source = engine.CreateObject("speaker")->AddComponent<AudioSource>();
    source->clip = Tone(0.25f);
  }
  // Runs frames until the source stops, at most `limit`; returns the game time it stopped at.
  double RunUntilSilent(double dt, int limit = 1000) {
    for (int i = 0; i < limit && source->isPlaying(); ++i) engine.Frame(dt);
    return engine.time().timeAsDouble();
  }
};

TEST(AudioSource, APlayedClipStopsPlayingAfterItsLengthWithoutADevice) {
  Fixture f;
  f.engine.Frame(0.1);
  f.source->Play();
  EXPECT_TRUE(f.source->isPlaying());
  f.engine.Frame(0.1);  // the frame it started in counts: 0.1 s played
  f.engine.Frame(0.1);
  EXPECT_TRUE(f.source->isPlaying());
  EXPECT_NEAR(f.source->time(), 0.2f, 1e-3f);
  f.engine.Frame(0.1);
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_EQ(f.source->time(), 0.0f);
  ASSERT_NE(f.engine.FindSubsystem<AudioSystem>(), nullptr);
  EXPECT_EQ(f.engine.FindSubsystem<AudioSystem>()->output().name(), "null");
}

TEST(AudioSource, PitchScalesHowLongAClipPlays) {
  struct Case {
    float pitch;
    double expectedSeconds;
  };
  for (const Case c : {Case{1.0f, 0.25}, Case{2.0f, 0.125}, Case{0.5f, 0.5}, Case{100.0f, 0.0625}}) {
    Fixture f;
    f.source->pitch = c.pitch;
    f.source->Play();
    const double stopped = f.RunUntilSilent(0.005);
    EXPECT_NEAR(stopped, c.expectedSeconds, 0.006) << "pitch " << c.pitch;
  }
}

TEST(AudioSource, ADelayedPlayWaitsThenPlaysTheWholeClip) {
  Fixture f;
  f.source->PlayDelayed(0.3f);
  f.engine.Frame(0.2);
  EXPECT_TRUE(f.source->isPlaying());
  EXPECT_EQ(f.source->time(), 0.0f);
  f.engine.Frame(0.2);
  EXPECT_NEAR(f.source->time(), 0.1f, 1e-3f);
  EXPECT_NEAR(f.RunUntilSilent(0.01), 0.55, 0.011);
}

TEST(AudioSource, PlayRestartsTheMainClipAndStopEndsEverything) {
  Fixture f;
  f.source->Play();
  f.engine.Frame(0.2);
  f.source->Play();
  EXPECT_EQ(f.source->time(), 0.0f);
  f.engine.Frame(0.2);
  EXPECT_TRUE(f.source->isPlaying());  // 0.4 s of game time, but only 0.2 s since the restart
  f.source->PlayOneShot(Tone(1.0f));
  f.source->Stop();
  EXPECT_FALSE(f.source->isPlaying());
  f.engine.Frame(0.1);
  EXPECT_EQ(f.engine.FindSubsystem<AudioSystem>()->playingVoiceCount(), 0);
}

TEST(AudioSource, ALoopingClipPlaysUntilStopped) {
  Fixture f;
  f.source->loop = true;
  f.source->Play();
  for (int i = 0; i < 7; ++i) f.engine.Frame(0.1);
  EXPECT_TRUE(f.source->isPlaying());
  EXPECT_NEAR(f.source->time(), 0.2f, 1e-3f);  // 0.7 s into a 0.25 s loop
  f.source->Stop();
  EXPECT_FALSE(f.source->isPlaying());
}

TEST(AudioSource, AOneShotLeavesTheMainClipAloneAndEndsOnItsOwn) {
  Fixture f;
  f.source->loop = true;
  f.source->Play();
  f.source->PlayOneShot(Tone(0.1f));
  f.source->PlayOneShot(Tone(0.1f));
  auto& system = *f.engine.FindSubsystem<AudioSystem>();
  EXPECT_EQ(system.playingVoiceCount(), 3);
  f.engine.Frame(0.15);
  EXPECT_EQ(system.playingVoiceCount(), 1);
  EXPECT_TRUE(f.source->isPlaying());
  EXPECT_NEAR(f.source->time(), 0.15f, 1e-3f);
}

TEST(AudioSource, DeactivatingTheObjectSilencesTheSourceAndPlayingItThenIsRefused) {
  Fixture f;
  ScopedLogCapture log;
  f.source->Play();
  f.source->gameObject().SetActive(false);
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_EQ(f.engine.FindSubsystem<AudioSystem>()->sourceCount(), 0u);
  f.source->Play();
  EXPECT_FALSE(f.source->isPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource.Play: the source on 'speaker' is not active"));
}

TEST(AudioSource, ASourceThatPlaysOnEnableSoundsEachTimeItsObjectIsActivated) {
  Engine engine;
  GameObject* reward = engine.CreateObject("rewardSound");
  reward->SetActive(false);
  auto* source = reward->AddComponent<AudioSource>();
  source->clip = Tone(0.25f);
  source->playOnEnable = true;
  EXPECT_FALSE(source->isPlaying());
  reward->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  engine.Frame(0.3);
  EXPECT_FALSE(source->isPlaying());
  reward->SetActive(false);
  reward->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
}

TEST(AudioSource, NoClipPlaysNothing) {
  Fixture f;
  f.source->clip = nullptr;
  f.source->Play();
  f.source->PlayOneShot(nullptr);
  EXPECT_FALSE(f.source->isPlaying());
}

}  // namespace
}  // namespace engine

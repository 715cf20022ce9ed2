// The procedural clips: every name makes a sound, the same sound every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(ClipSynth, EveryNamedClipIsAnAudibleBoundedSoundOfAPlausibleLength) {
  const auto names = ClipSynth::Names();
  ASSERT_GE(names.size(), 25u);
  for (std::string_view name : names) {
    AudioClipPtr clip = ClipSynth::Named(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->sampleRate(), ClipSynth::kSampleRate) << name;
    EXPECT_GT(clip->lengthSeconds(), 0.02f) << name;
    EXPECT_LT(clip->lengthSeconds(), 3.0f) << name;
    EXPECT_GT(clip->Peak(), 0.3f) << name;
    EXPECT_LE(clip->Peak(), 1.0f) << name;
    EXPECT_LT(std::fabs(clip->samples().back()), 1e-3f) << name << " ends on a click";
  }
}

TEST(ClipSynth, TheMenuMusicIsAnAudibleLoopWhoseSeamIsSilent) {
  const AudioClipPtr music = ClipSynth::MenuMusic();
  EXPECT_NEAR(music->lengthSeconds(), 9.6f, 0.01f);
  EXPECT_GT(music->Peak(), 0.3f);
  EXPECT_LE(music->Peak(), 1.0f);
  // The last and the first samples meet when the source loops: both near silence.
  EXPECT_LT(std::fabs(music->samples().front()), 1e-3f);
  EXPECT_LT(std::fabs(music->samples().back()), 1e-3f);
  // Loud in the middle of every bar, so no bar is missing.
  for (int bar = 0; bar < 4; ++bar) {
    const auto middle = static_cast<size_t>((2.4f * static_cast<float>(bar) + 1.2f) * ClipSynth::kSampleRate);
    float loudest = 0.0f;
    for (size_t i = middle; i < middle + 4410; ++i) loudest = std::max(loudest, std::fabs(music->samples()[i]));
    EXPECT_GT(loudest, 0.1f) << "bar " << bar;
  }
}

TEST(ClipSynth, ClipsAreTheSameOnEveryCallAndNamedOnesAreShared) {
  EXPECT_EQ(ClipSynth::Explosion(1)->samples(), ClipSynth::Explosion(1)->samples());
  EXPECT_NE(ClipSynth::Explosion(1)->samples(), ClipSynth::Explosion(2)->samples());
  EXPECT_NE(ClipSynth::Footstep(0)->samples(), ClipSynth::Footstep(1)->samples());
  EXPECT_EQ(ClipSynth::Named("shot.rifle"), ClipSynth::Named("shot.rifle"));
}

TEST(ClipSynth, AnUnknownNameGivesNoClipAndAnErrorLine) {
  ScopedLogCapture log;
  EXPECT_EQ(ClipSynth::Named("shot.banana"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ClipSynth: no sound named 'shot.banana'"));
}

// Zero crossings per second over a stretch: a rough pitch.
float CrossingRate(const AudioClip& clip, float fromSeconds, float toSeconds) {
  const auto& s = clip.samples();
  const auto from = static_cast<size_t>(fromSeconds * clip.sampleRate());
  const auto to = std::min(s.size(), static_cast<size_t>(toSeconds * clip.sampleRate()));
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f) ? 1 : 0;
  return static_cast<float>(crossings) / (toSeconds - fromSeconds);
}

TEST(ClipSynth, TheWinStingRisesAndTheLossStingFalls) {
  AudioClipPtr win = ClipSynth::WinSting();
  AudioClipPtr loss = ClipSynth::LossSting();
  EXPECT_GT(CrossingRate(*win, 0.5f, 0.9f), CrossingRate(*win, 0.0f, 0.12f));
  EXPECT_LT(CrossingRate(*loss, 0.8f, 1.2f), CrossingRate(*loss, 0.0f, 0.2f));
}

TEST(ClipSynth, AReloadLastsTheAskedTimeAndAShotIsShorterThanAnExplosion) {
  EXPECT_NEAR(ClipSynth::Reload(1.667f)->lengthSeconds(), 1.667f, 1e-3f);
  EXPECT_NEAR(ClipSynth::Reload(0.0f)->lengthSeconds(), 0.4f, 1e-3f);
  EXPECT_LT(ClipSynth::Shot(ClipSynth::Gun::Pistol)->lengthSeconds(), ClipSynth::Explosion(0)->lengthSeconds());
}

}  // namespace
}  // namespace engine

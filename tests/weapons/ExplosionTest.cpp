// The explosion effect, BulletAutoDestroy and BulletControl on a bare engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "weapons/BulletAutoDestroy.h"
#include "weapons/BulletControl.h"
#include "weapons/ExplosionForce.h"
#include "weapons/WeaponTemplates.h"

namespace {

class Effects : public ::testing::Test {
 protected:
  ExplosionForce* Explosion(std::vector<engine::AudioClipPtr> clips, bool menu = false) {
    engine::GameObject* object = engine.CreateObject("Explosion");
    object->AddComponent<engine::AudioSource>();
    auto* effect = object->AddComponent<ExplosionForce>();
    effect->explodeSounds = std::move(clips);
    effect->ifMenu = menu;
    effect->myrotation = {-90.0f, 0.0f, 0.0f};
    return effect;
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 0.02) engine.Frame(0.02);
  }
  engine::ScopedLogCapture log;
  engine::Engine engine;
};

TEST_F(Effects, TheDrawnSoundNeverComesFromSlotZeroAndMovesThere) {
  const std::vector<engine::AudioClipPtr> clips = {engine::ClipSynth::Explosion(0), engine::ClipSynth::Explosion(1),
                                                   engine::ClipSynth::Explosion(2)};
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    engine::Random::Global().Seed(seed);
    ExplosionForce* effect = Explosion(clips, seed % 2 == 0);
    engine.Frame(0.02);
    auto* audio = effect->gameObject().GetComponent<engine::AudioSource>();
    EXPECT_NE(audio->clip, clips[0]);
    EXPECT_EQ(effect->explodeSounds[0], audio->clip) << "the played clip moves to slot 0";
    EXPECT_TRUE(std::find(clips.begin(), clips.end(), effect->explodeSounds[1]) != clips.end());
    EXPECT_NE(effect->explodeSounds[1], effect->explodeSounds[2]);
    EXPECT_GE(audio->pitch, 0.9f);
    EXPECT_LE(audio->pitch, 1.0f);
    EXPECT_FLOAT_EQ(audio->volume, seed % 2 == 0 ? ExplosionForce::kMenuVolume : 1.0f);
    EXPECT_TRUE(audio->isPlaying());
  }
}

TEST_F(Effects, AnEffectTurnsToItsRotationAndLivesItsWaitTime) {
  ExplosionForce* effect = Explosion({engine::ClipSynth::Explosion(0), engine::ClipSynth::Explosion(1)});
  effect->waitTime = 1.0f;
  engine::GameObject* object = &effect->gameObject();
  engine.Frame(0.02);
  EXPECT_NEAR(object->transform().eulerAngles().x, 270.0f, 0.01f);
  Run(0.9);
  EXPECT_NE(engine.Find("Explosion"), nullptr);
  Run(0.2);
  EXPECT_EQ(engine.Find("Explosion"), nullptr);
}

TEST_F(Effects, WithFewerThanTwoSoundsNothingPlaysAndTheFaultIsLoggedOnce) {
  ExplosionForce* one = Explosion({engine::ClipSynth::Explosion(0)});
  ExplosionForce* none = Explosion({});
  engine.Frame(0.02);
  EXPECT_FALSE(one->gameObject().GetComponent<engine::AudioSource>()->isPlaying());
  EXPECT_FALSE(none->gameObject().GetComponent<engine::AudioSource>()->isPlaying());
  EXPECT_EQ(log.Count("at least two sounds"), 1);
}

TEST_F(Effects, TheShippedExplosionHasItsSoundsAndAShortFireball) {
  RegisterWeaponTemplates(engine);
  engine::GameObject* blast = engine.Instantiate(kRocketExplosionTemplate, {0, 0, 0}, {1, 0, 0, 0});
  ASSERT_NE(blast, nullptr);
  engine.Frame(0.02);
  EXPECT_TRUE(blast->GetComponent<engine::AudioSource>()->isPlaying());
  EXPECT_NE(engine.Find("RocketExplosion/Fireball"), nullptr);
  Run(1.0);
  EXPECT_EQ(engine.Find("RocketExplosion/Fireball"), nullptr) << "gone long before the sound";
  EXPECT_NE(engine.Find("RocketExplosion"), nullptr);
}

TEST_F(Effects, BulletAutoDestroyRemovesItsObjectAfterItsTimeOut) {
  engine::GameObject* shell = engine.CreateObject("Shell");
  shell->AddComponent<BulletAutoDestroy>()->timeOut = 0.5f;
  Run(0.4);
  EXPECT_NE(engine.Find("Shell"), nullptr);
  Run(0.2);
  EXPECT_EQ(engine.Find("Shell"), nullptr);
}

TEST_F(Effects, BulletControlShowsOneDrawnVariantAndHidesTheOthers) {
  std::set<int> drawn;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    engine::Random::Global().Seed(seed);
    engine::GameObject* root = engine.CreateObject("Bullet");
    auto* control = root->AddComponent<BulletControl>();
    std::vector<engine::GameObject*> variants;
    for (int i = 0; i < 3; ++i) {
      variants.push_back(engine.CreateObject("Variant", &root->transform()));
      control->chars.push_back(variants.back()->handle());
    }
    engine.Frame(0.02);
    int shown = 0;
    for (int i = 0; i < 3; ++i) {
      if (variants[static_cast<size_t>(i)]->activeSelf()) {
        ++shown;
        drawn.insert(i);
      }
    }
    EXPECT_EQ(shown, 1);
  }
  EXPECT_EQ(drawn.size(), 3u) << "every variant can be drawn";
}

}  // namespace

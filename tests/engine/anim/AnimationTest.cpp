// The legacy clip player stepped through a real engine: wrap modes, speed, rewind,
// switching clips and automatic play.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/WeaponClips.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Moves the object's child "Model" from z 0 to z 1 over one second.
AnimationClipPtr Slide(WrapMode mode = WrapMode::Default) {
  // Only a name is given here, so the clip's length of one second comes from its last key.
  auto clip = std::make_shared<AnimationClip>("slide");
  clip->AddPositionKey("Model", 0.0f, {0, 0, 0});
  clip->AddPositionKey("Model", 1.0f, {0, 0, 1});
  clip->wrapMode = mode;
  return clip;
}

// The engine is declared first because the members after it are created through it. The model is a
// child of the weapon that carries the player, so the track path "Model" resolves from there.
struct Fixture {
  Engine engine;
  GameObject* weapon = engine.CreateObject("weapon");
  GameObject* model = engine.CreateObject("Model", &weapon->transform());
  Animation* animation = weapon->AddComponent<Animation>();
  float z() const { return model->transform().localPosition().z; }
  void Run(double seconds, double dt = 0.05) {
    // The small slack absorbs the rounding of the summed steps. Ten additions of 0.05 may land
    // just under 0.5, and without it the loop would then step an eleventh frame.
    for (double t = 0; t < seconds - 1e-9; t += dt) engine.Frame(dt);
  }
};

TEST(Animation, APlayOnceClipStopsOnItsLastPoseAndRewinds) {
  Fixture f;
  f.animation->Play(Slide(WrapMode::Once));
  f.Run(0.5);
  EXPECT_NEAR(f.z(), 0.5f, 1e-4f);
  EXPECT_TRUE(f.animation->isPlaying());
  // In total 1.1 seconds have now passed, which takes the one-second clip over its end.
  f.Run(0.6);
  EXPECT_FALSE(f.animation->isPlaying());
  EXPECT_NEAR(f.z(), 1.0f, 1e-4f);
  // The state's time goes back to 0 although the model stays at z 1, so the rewind does not pose
  // the model again.
  EXPECT_EQ(f.animation->FindState("slide")->time, 0.0f);
}

TEST(Animation, WrapModesDecideWhatHappensPastTheEnd) {
  struct Case {
    WrapMode mode;
    float zAfter1_25s;
    bool playing;
  };
  // A quarter of a second past the end, Loop has started over at 0.25 and PingPong is on its way
  // back at 0.75. The other three rest at 1, but only ClampForever still counts as playing.
  for (const Case c : {Case{WrapMode::Loop, 0.25f, true}, Case{WrapMode::PingPong, 0.75f, true},
                       Case{WrapMode::ClampForever, 1.0f, true}, Case{WrapMode::Once, 1.0f, false},
                       Case{WrapMode::Default, 1.0f, false}}) {
    Fixture f;
    f.animation->Play(Slide(c.mode));
    f.Run(1.25);
    EXPECT_NEAR(f.z(), c.zAfter1_25s, 1e-4f) << static_cast<int>(c.mode);
    EXPECT_EQ(f.animation->isPlaying(), c.playing) << static_cast<int>(c.mode);
  }
}

TEST(Animation, ASpeedOfLengthOverDurationFitsTheClipIntoThatDuration) {
  Fixture f;
  AnimationClipPtr deploy = Slide();
  f.animation->AddClip(deploy);
  deploy->wrapMode = WrapMode::Once;  // set after adding, as a weapon does at its first deploy
  f.animation->Rewind(deploy);
  // A length of 1 over 0.4 seconds is a speed of 2.5, so 0.2 seconds of engine time reach clip
  // time 0.5 and therefore z 0.5.
  f.animation->State(deploy).speed = deploy->length() / 0.4f;
  f.animation->State(deploy).time = 0.0f;
  f.animation->Play(deploy);
  f.Run(0.2);
  EXPECT_NEAR(f.z(), 0.5f, 1e-4f);
  // Together with the first run this makes 0.45 seconds, just past the wanted 0.4, so the clip
  // must have stopped.
  f.Run(0.25);
  EXPECT_FALSE(f.animation->isPlaying());
}

TEST(Animation, RewindRestartsAPlayingClipAndPlayingAnotherStopsIt) {
  Fixture f;
  AnimationClipPtr fire = Slide(WrapMode::Loop);
  AnimationClipPtr reload = std::make_shared<AnimationClip>("reload");
  // Both keys hold y at -1, a height the sliding clip never gives, so y tells which clip posed the
  // model.
  reload->AddPositionKey("Model", 0.0f, {0, -1, 0});
  reload->AddPositionKey("Model", 2.0f, {0, -1, 0});
  f.animation->Play(fire);
  f.Run(0.5);
  // The rewind sends a running clip back to its start without stopping it: a further 0.25 seconds
  // give z 0.25, where an undisturbed clip would be at 0.75.
  f.animation->Rewind(fire);
  f.Run(0.25);
  EXPECT_NEAR(f.z(), 0.25f, 1e-4f);
  f.animation->Play(reload);
  EXPECT_FALSE(f.animation->IsPlaying("slide"));
  EXPECT_TRUE(f.animation->IsPlaying("reload"));
  f.Run(0.1);
  EXPECT_NEAR(f.model->transform().localPosition().y, -1.0f, 1e-4f);
}

TEST(Animation, PlayingAnUnknownNameIsRefusedWithAWarning) {
  Fixture f;
  // The capture has to exist before the calls whose warnings it collects.
  ScopedLogCapture log;
  EXPECT_FALSE(f.animation->Play("idle"));
  // Playing without a name falls back on the default clip, which the fixture leaves unset. That is
  // a refusal of its own, with a different warning.
  EXPECT_FALSE(f.animation->Play());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animation.Play: 'weapon' has no clip named 'idle'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animation.Play: 'weapon' has no default clip"));
}

TEST(Animation, TheDefaultClipPlaysOnStartOnlyWhenPlayingAutomatically) {
  for (bool automatic : {true, false}) {
    Fixture f;
    // The clip and the flag are both set before the first frame is stepped, so the automatic start
    // finds them in place.
    f.animation->clip = Slide(WrapMode::Loop);
    f.animation->playAutomatically = automatic;
    f.Run(0.3);
    EXPECT_EQ(f.animation->isPlaying(), automatic);
  }
}

TEST(Animation, AMissingBoneIsSkippedAndTheRestStillAnimates) {
  Fixture f;
  auto clip = Slide(WrapMode::Loop);
  // No object under the weapon has this path. The position track in the same clip must still reach
  // its half-way value.
  clip->AddRotationKey("Nowhere/Bone", 0.0f, Vector3{0, 90, 0});
  f.animation->Play(clip);
  f.Run(0.5);
  EXPECT_NEAR(f.z(), 0.5f, 1e-4f);
}

TEST(Animation, ABoneDestroyedWhilePlayingIsSkipped) {
  Fixture f;
  f.animation->Play(Slide(WrapMode::Loop));
  f.Run(0.1);
  // The player sits on the weapon, not on the destroyed model, so it keeps running with a track
  // whose target is gone.
  f.engine.Destroy(f.model);
  f.Run(0.2);
  EXPECT_TRUE(f.animation->isPlaying());
}

TEST(AnimationClip, RotationKeysInterpolateAlongTheShortWay) {
  AnimationClip clip("turn");
  clip.AddRotationKey("", 0.0f, Vector3{0, 0, 0});
  clip.AddRotationKey("", 1.0f, Vector3{0, 90, 0});
  // The track is sampled straight from the clip, so neither an engine nor an object is needed.
  // Half way between 0 and 90 degrees is 45, and time 7, long past the last key, stays at 90.
  const Quaternion half = clip.SampleRotation(clip.tracks()[0], 0.5f);
  EXPECT_NEAR(math::EulerAngles(half).y, 45.0f, 1e-3f);
  EXPECT_NEAR(math::EulerAngles(clip.SampleRotation(clip.tracks()[0], 7.0f)).y, 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(clip.length(), 1.0f);
}

TEST(WeaponClips, AShotKicksTheModelAndEveryClipEndsOnTheRestPoseOfTheModelOnly) {
  for (const AnimationClipPtr& clip :
       {WeaponClips::Fire(), WeaponClips::Reload(), WeaponClips::Deploy(), WeaponClips::Idle()}) {
    Fixture f;
    f.animation->Play(clip);
    // One single frame of 0.02 seconds: each of the four clips must already have moved the model
    // visibly from its rest position.
    f.Run(0.02, 0.02);
    EXPECT_GT(math::Magnitude(f.model->transform().localPosition()), 1e-5f) << clip->name;
    for (const auto& track : clip->tracks()) EXPECT_EQ(track.path, "Model") << clip->name;
    // The end pose is sampled from the clip itself, so what the player does past the end has no
    // influence. Positions must come back to zero and rotations to identity, or the model would
    // stay displaced after the clip.
    const float end = clip->length();
    for (const auto& track : clip->tracks()) {
      if (track.property == AnimationClip::Property::LocalPosition) {
        EXPECT_LT(math::Magnitude(clip->SampleVector(track, end)), 1e-6f) << clip->name;
      } else {
        EXPECT_NEAR(math::Angle(clip->SampleRotation(track, end), math::kIdentity), 0.0f, 0.05f) << clip->name;
      }
    }
    EXPECT_EQ(f.weapon->transform().localPosition(), Vector3(0.0f));
  }
}

}  // namespace
}  // namespace engine

// The graphics quality chosen from the first seconds of a map: the level for a
// measured draw time, stored like a choice of the player's, and nothing chosen
// where nothing is drawn.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderWorld.h"
#include "profile/PrefsFile.h"
#include "tests/support/TestSupport.h"
#include "ui/OptionsQualityProbe.h"
#include "ui/OptionsSettingsStore.h"

using engine::RenderQuality;
using engine::RenderWorld;

TEST(OptionsQualityProbe, TheLevelFollowsTheDrawTimeAtHigh) {
  const struct {
    double milliseconds;
    int level;
  } cases[] = {{2.0, 2}, {8.0, 2}, {8.5, 1}, {16.0, 1}, {16.5, 0}, {60.0, 0}};
  for (const auto& c : cases) EXPECT_EQ(OptionsQualityProbe::Choose(c.milliseconds), c.level) << c.milliseconds;
}

namespace {

struct ProbeFixture : ::testing::Test {
  testing_support::TempFolder folder;
  engine::Engine engine;

  void SetUp() override { engine::Prefs::OpenGlobal(folder.path(), kPrefsFileName); }

  // Frames of 1/50 s for the given time, each drawn (as the renderer reports it) in drawMs; none when negative.
  void Run(double seconds, double drawMs) {
    for (double t = 0; t < seconds; t += 0.02) {
      engine.Frame(0.02);
      if (drawMs < 0.0) continue;
      RenderWorld& world = RenderWorld::Of(engine);
      ++world.framesDrawn;
      world.lastDrawMilliseconds = drawMs;
    }
  }
};

}  // namespace

using QualityProbe = ProbeFixture;

TEST_F(QualityProbe, DrawsAtHighWhileMeasuringThenKeepsAndStoresTheLevelThatFits) {
  for (const auto& [drawMs, level] : {std::pair{5.0, RenderQuality::High}, std::pair{12.0, RenderQuality::Medium},
                                      std::pair{30.0, RenderQuality::Low}}) {
    engine::Prefs::Global().DeleteAll();
    ASSERT_FALSE(OptionsSettingsStore::GraphicsQualityChosen());
    engine::GameObject* probe = engine.CreateObject("QualityProbe");
    probe->AddComponent<OptionsQualityProbe>();
    Run(1.5, drawMs);
    EXPECT_EQ(RenderWorld::Of(engine).settings.quality, RenderQuality::High) << "measuring the high level";
    EXPECT_FALSE(OptionsSettingsStore::GraphicsQualityChosen());
    Run(2.0, drawMs);
    EXPECT_EQ(RenderWorld::Of(engine).settings.quality, level) << drawMs;
    engine::Prefs::Global().Reload();
    ASSERT_TRUE(OptionsSettingsStore::GraphicsQualityChosen()) << drawMs;
    EXPECT_EQ(OptionsSettingsStore::Load().graphicsQuality, static_cast<int>(level)) << drawMs;
    EXPECT_EQ(probe->GetComponent<OptionsQualityProbe>(), nullptr) << "done and gone";
  }
}

TEST_F(QualityProbe, ASlowFirstFrameWhileLoadingDoesNotCount) {
  engine.CreateObject("QualityProbe")->AddComponent<OptionsQualityProbe>();
  Run(0.8, 200.0);  // uploads and the first shadow map
  Run(3.0, 5.0);
  EXPECT_EQ(RenderWorld::Of(engine).settings.quality, RenderQuality::High);
}

TEST_F(QualityProbe, NothingIsChosenWhenNothingIsDrawn) {
  engine.CreateObject("QualityProbe")->AddComponent<OptionsQualityProbe>();
  Run(4.0, -1.0);
  EXPECT_FALSE(OptionsSettingsStore::GraphicsQualityChosen());
  EXPECT_EQ(RenderWorld::Of(engine).settings.quality, RenderQuality::Low);
}

// The app's lifecycle on a real window (under Xvfb in the tests): the system's own
// background and foreground events, and a desktop window minimised and restored,
// pushed into the window system's queue and read by the window's frame loop. In
// the background nothing is drawn, the frames slow to a trickle, the sound stops
// where it was and the preferences are on disk; back in front all of it resumes.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/SystemEvents.h"
#include "tests/ui/RoomUIFixture.h"

namespace {

using engine::AppEvent;

constexpr int kRate = 44100;

struct Lifecycle {
  const char* name;
  std::vector<AppEvent> away;  // what the system posts as the app leaves the screen
  std::vector<AppEvent> back;  // and as it comes back
};

}  // namespace

class AppOnTheWindow : public RoomUIFixture {
 protected:
  void SetUp() override {
    auto recording = std::make_unique<engine::NullAudioOutput>(kRate, true);
    output_ = recording.get();
    engine::AudioSystem::Install(engine, std::move(recording));
    renderer_ = engine::Renderer::Open(engine, {"lifecycle test", 1280, 720, false, false});
    if (renderer_ == nullptr) GTEST_SKIP() << "no display: run under xvfb-run";
    Build(1280, 720);
    engine::GameObject* object = engine.CreateObject("Music");
    music_ = object->AddComponent<engine::AudioSource>();
    music_->clip = std::make_shared<engine::AudioClip>("hum", kRate, std::vector<float>(kRate * 4, 0.25f));
    music_->loop = true;
    music_->Play();
    Frames(5);
  }

  void Post(const std::vector<AppEvent>& events) {
    for (AppEvent event : events) ASSERT_TRUE(engine::PostAppEvent(event));
  }
  int64_t drawn() { return engine::RenderWorld::Of(engine).framesDrawn; }

  engine::Renderer* renderer_ = nullptr;
  engine::NullAudioOutput* output_ = nullptr;
  engine::AudioSource* music_ = nullptr;
};

TEST_F(AppOnTheWindow, TheBackgroundPausesSoundAndFramesAndWritesThePrefsTheForegroundResumes) {
  const Lifecycle cases[] = {
      {"the mobile system",
       {AppEvent::WillEnterBackground, AppEvent::DidEnterBackground},
       {AppEvent::WillEnterForeground, AppEvent::DidEnterForeground}},
      {"a desktop window", {AppEvent::Minimised}, {AppEvent::Restored}},
  };
  const std::filesystem::path prefsFile = engine::Prefs::Global().filePath();
  int probe = 0;
  for (const Lifecycle& c : cases) {
    SCOPED_TRACE(c.name);
    // A preference changed and not yet written, as a setting in the middle of a change.
    engine::Prefs::Global().SetInt("lifecycle.probe", ++probe);
    ASSERT_NE(engine::Prefs(prefsFile.parent_path(), prefsFile.filename().string()).GetInt("lifecycle.probe"), probe);

    Post(c.away);
    Frames(1);  // the window reads the events at the end of its frame
    ASSERT_TRUE(engine.inBackground());
    EXPECT_EQ(engine::Prefs(prefsFile.parent_path(), prefsFile.filename().string()).GetInt("lifecycle.probe"), probe)
        << "the preferences are on disk before the system can end the app";

    const int64_t drawnBefore = drawn();
    const float heardAt = music_->time();
    const size_t samplesBefore = output_->recorded().size();
    const auto start = std::chrono::steady_clock::now();
    Frames(5);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(drawn(), drawnBefore) << "nothing is drawn in the background";
    // Each background frame waits for its turn at the slow rate: five take at least four periods.
    EXPECT_GE(seconds, 4.0 / engine::Renderer::kBackgroundFrameRate);
    EXPECT_FLOAT_EQ(music_->time(), heardAt) << "the music stands still";
    EXPECT_EQ(output_->recorded().size(), samplesBefore) << "nothing is sent to the speakers";
    EXPECT_TRUE(music_->isPlaying());

    Post(c.back);
    Frames(1);
    ASSERT_FALSE(engine.inBackground());
    Frames(6);
    EXPECT_GE(drawn(), drawnBefore + 6) << "every frame is drawn again";
    // The music goes on from where it stopped: the time away is skipped, not played.
    EXPECT_GT(music_->time(), heardAt);
    EXPECT_LT(music_->time(), heardAt + 0.5f);
    EXPECT_GT(output_->recorded().size(), samplesBefore);
  }
}

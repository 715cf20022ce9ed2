// Routines and scheduled calls under the manual clock.
#include <gtest/gtest.h>

#include "Recorder.h"

using engine::Engine;
using engine::Routine;

namespace {

// Drives coroutines and delayed calls by stepping an engine with fixed frame times, so that waits
// end on predictable frames. A routine runs inside StartRoutine up to its first co_await and is
// resumed from Frame after that. Both kinds of work belong to the component that started them and
// end with it, or earlier by key.
struct Host : engine::Component {};

Routine WaitThenMark(double seconds, int64_t* resumedFrame, const Engine* engine) {
  co_await engine::Seconds(seconds);
  *resumedFrame = engine->time().frameCount();
}

// Never returns, so it ends only by being destroyed. The count is one for the start plus one for
// each resumption.
Routine CountFrames(int* count) {
  while (true) {
    ++*count;
    co_await engine::NextFrame();
  }
}

}  // namespace

TEST(Routines, AOneSecondWaitResumesOnTheFirstFrameAtOrAfterOneSecond) {
  struct Case {
    double frameSeconds;
    int64_t expectedFrame;
  };
  // The expected frame is the first whose summed time reaches 1 s: at 0.3 s, three frames give 0.9
  // and the fourth 1.2. Neither 0.1 nor 1/60 is exact in binary, yet the waits must still end on
  // frames 10 and 60.
  for (const Case c : {Case{0.1, 10}, Case{0.25, 4}, Case{0.3, 4}, Case{1.0 / 60.0, 60}}) {
    Engine engine;
    auto* host = engine.CreateObject("host")->AddComponent<Host>();
    int64_t resumed = -1;
    host->StartRoutine(WaitThenMark(1.0, &resumed, &engine));
    for (int i = 0; i < 100 && resumed < 0; ++i) engine.Frame(c.frameSeconds);
    EXPECT_EQ(resumed, c.expectedFrame) << "frame time " << c.frameSeconds;
  }
}

TEST(Routines, ARoutineRunsAtOnceUntilItsFirstWaitThenOncePerFrame) {
  Engine engine;
  auto* host = engine.CreateObject("host")->AddComponent<Host>();
  int count = 0;
  host->StartRoutine(CountFrames(&count));
  EXPECT_EQ(count, 1);
  engine.Frame(0.01);
  engine.Frame(0.01);
  EXPECT_EQ(count, 3);
}

TEST(Routines, AReplacedRoutineNeverResumes) {
  Engine engine;
  auto* host = engine.CreateObject("host")->AddComponent<Host>();
  int64_t first = -1;
  int64_t second = -1;
  host->StartRoutine("respawn", WaitThenMark(0.5, &first, &engine));
  // A key in use is taken over by the new routine. Its wait also starts at time 0, so steps of 0.1
  // s reach 0.5 s on frame 5.
  host->StartRoutine("respawn", WaitThenMark(0.5, &second, &engine));
  for (int i = 0; i < 20; ++i) engine.Frame(0.1);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(second, 5);
  EXPECT_FALSE(host->IsRoutineRunning("respawn"));
}

TEST(Routines, StoppingOneKeyOrAllEndsOnlyThoseRoutines) {
  Engine engine;
  auto* host = engine.CreateObject("host")->AddComponent<Host>();
  auto* other = engine.CreateObject("other")->AddComponent<Host>();
  int a = 0, b = 0, c = 0;
  host->StartRoutine("a", CountFrames(&a));
  host->StartRoutine("b", CountFrames(&b));
  // Keys are kept per component, so stopping "a" on host leaves this one counting.
  other->StartRoutine("a", CountFrames(&c));
  host->StopRoutine("a");
  engine.Frame(0.01);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  host->StopAllRoutines();
  engine.Frame(0.01);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
}

TEST(Routines, RoutinesDieWithTheirComponentAndWithDeactivation) {
  Engine engine;
  auto* host = engine.CreateObject("host")->AddComponent<Host>();
  int count = 0;
  host->StartRoutine(CountFrames(&count));
  host->gameObject().SetActive(false);
  engine.Frame(0.01);
  EXPECT_EQ(count, 1);

  auto* doomed = engine.CreateObject("doomed")->AddComponent<Host>();
  int doomedCount = 0;
  doomed->StartRoutine(CountFrames(&doomedCount));
  engine.Destroy(&doomed->gameObject());
  engine.Frame(0.01);  // resumes once in the frame of the Destroy call
  engine.Frame(0.01);
  // One from the start and one from the frame of the Destroy call. The routine total of 0 shows
  // that the deactivated host's routine is gone too.
  EXPECT_EQ(doomedCount, 2);
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST(Routines, ARoutineThatStopsItselfFinishesItsStepAndIsGone) {
  Engine engine;
  auto* host = engine.CreateObject("host")->AddComponent<Host>();
  int after = 0;
  // The lambda takes its data as parameters and captures nothing: a coroutine copies its
  // parameters into its own frame, while captures would die with this temporary lambda before the
  // first resumption.
  host->StartRoutine("self", [](Host* self, int* afterStop) -> Routine {
    co_await engine::NextFrame();
    self->StopAllRoutines();
    ++*afterStop;  // still runs: a routine is only destroyed once it suspends
    co_await engine::NextFrame();
    ++*afterStop;
  }(host, &after));
  engine.Frame(0.01);
  engine.Frame(0.01);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(host->IsRoutineRunning("self"));
}

TEST(ScheduledCalls, OnceRepeatingCancelAndPending) {
  Engine engine;
  auto* host = engine.CreateObject("host")->AddComponent<Host>();
  int once = 0, repeating = 0;
  host->Invoke("once", 0.3f, [&] { ++once; });
  host->InvokeRepeating("ping", 3.5f, 3.5f, [&] { ++repeating; });
  EXPECT_TRUE(host->IsInvoking("once"));
  for (int i = 0; i < 100; ++i) engine.Frame(0.1);  // 10 s
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(host->IsInvoking("once"));
  EXPECT_EQ(repeating, 2);  // at 3.5 s and 7 s
  // The third run is due at 10.5 s, past the 10 s stepped so far, so the call is still pending.
  EXPECT_TRUE(host->IsInvoking("ping"));
  host->CancelInvoke("ping");
  EXPECT_FALSE(host->IsInvoking("ping"));
  for (int i = 0; i < 50; ++i) engine.Frame(0.1);
  EXPECT_EQ(repeating, 2);
}

TEST(ScheduledCalls, ACallMayCancelItselfAndEndsWithItsComponent) {
  Engine engine;
  auto* host = engine.CreateObject("host")->AddComponent<Host>();
  int runs = 0;
  host->InvokeRepeating("tick", 0.0f, 0.1f, [&] {
    if (++runs == 3) host->CancelInvoke("tick");
  });
  for (int i = 0; i < 10; ++i) engine.Frame(0.1);
  EXPECT_EQ(runs, 3);

  auto* doomed = engine.CreateObject("doomed")->AddComponent<Host>();
  int doomedRuns = 0;
  // The first run is due at 0.5 s, and the object is destroyed well before that.
  doomed->InvokeRepeating("tick", 0.5f, 0.1f, [&] { ++doomedRuns; });
  engine.Destroy(&doomed->gameObject());
  for (int i = 0; i < 10; ++i) engine.Frame(0.1);
  EXPECT_EQ(doomedRuns, 0);
  EXPECT_EQ(engine.calls().Count(), 0u);
}

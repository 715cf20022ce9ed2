// The component lifecycle and the order of one frame.
#include <gtest/gtest.h>

#include "Recorder.h"

using engine::Engine;
using engine::FrameStage;
using testing_support::Journal;
using testing_support::Recorder;

TEST(Lifecycle, HooksRunInTheDocumentedOrderWithinAFrame) {
  Journal journal;  // outlives the engine, whose destruction still writes to it
  Engine engine;
  engine.AddStageHook(FrameStage::PhysicsStep, [&] { journal.push_back("physics"); });
  engine.AddStageHook(FrameStage::NetworkDispatch, [&] { journal.push_back("network"); });
  engine.AddStageHook(FrameStage::Render, [&] { journal.push_back("render"); });
  engine.AddStageHook(FrameStage::FrameComplete, [&] { journal.push_back("complete"); });
  auto* object = engine.CreateObject("a");
  auto* recorder = object->AddComponent<Recorder>(&journal, "a");
  recorder->StartRoutine([](Journal* j) -> engine::Routine {
    co_await engine::NextFrame();
    j->push_back("routine.NextFrame");
    co_await engine::EndOfFrame();
    j->push_back("routine.EndOfFrame");
  }(&journal));
  recorder->Invoke("call", 0.0f, [&] { journal.push_back("scheduled call"); });
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
  journal.clear();

  engine.Frame(0.02);
  EXPECT_EQ(journal, (Journal{"a.Start", "a.FixedUpdate", "physics", "network", "a.Update", "scheduled call",
                              "routine.NextFrame", "a.LateUpdate", "complete", "render", "routine.EndOfFrame"}));
  journal.clear();

  engine.Destroy(object);
  engine.Frame(0.01);  // no physics step is due in this frame
  EXPECT_EQ(journal, (Journal{"network", "complete", "render", "a.OnDisable", "a.OnDestroy"}));
}

TEST(Lifecycle, AComponentAddedDuringAFrameStartsOnTheNext) {
  Journal journal;  // outlives the engine, whose destruction still writes to it
  Engine engine;
  class Spawner : public engine::Component {
   public:
    explicit Spawner(Journal* j) : journal(j) {}
    void Update() override {
      if (!spawned) gameObject().AddComponent<Recorder>(journal, "late");
      spawned = true;
    }
    Journal* journal;
    bool spawned = false;
  };
  engine.CreateObject("a")->AddComponent<Spawner>(&journal);
  engine.Frame(0.01);
  EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"}));
  journal.clear();
  engine.Frame(0.01);
  // The second frame reaches 0.02 s: the new component starts before its first physics step.
  EXPECT_EQ(journal, (Journal{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, PhysicsStepsRunAsManyAsAreDueAtTheFixedStep) {
  Engine engine;
  int steps = 0;
  engine.AddStageHook(FrameStage::PhysicsStep, [&] { ++steps; });
  engine.Frame(0.05);  // 2 steps due (0.02, 0.04)
  EXPECT_EQ(steps, 2);
  engine.Frame(0.01);  // 0.06 now: one more
  EXPECT_EQ(steps, 3);
  EXPECT_FLOAT_EQ(engine.time().fixedTime(), 0.06f);
  EXPECT_EQ(engine.time().frameCount(), 2);
}

TEST(Lifecycle, DisablingAndReEnablingCallsTheHooksOnceEach) {
  Journal journal;  // outlives the engine, whose destruction still writes to it
  Engine engine;
  auto* recorder = engine.CreateObject("a")->AddComponent<Recorder>(&journal, "a");
  journal.clear();
  recorder->SetEnabled(false);
  recorder->SetEnabled(false);
  engine.Frame(0.005);  // a disabled component neither starts nor updates
  recorder->SetEnabled(true);
  EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.OnEnable"}));
  journal.clear();
  engine.Frame(0.005);
  EXPECT_EQ(journal, (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, DeactivatingAParentDisablesItsChildrenAndActivatingWakesThemParentFirst) {
  Journal journal;  // outlives the engine, whose destruction still writes to it
  Engine engine;
  auto* parent = engine.CreateObject("parent");
  parent->SetActive(false);
  auto* child = engine.CreateObject("child", &parent->transform());
  parent->AddComponent<Recorder>(&journal, "parent");
  child->AddComponent<Recorder>(&journal, "child");
  EXPECT_TRUE(journal.empty());  // inactive objects do not wake
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());

  parent->SetActive(true);
  EXPECT_EQ(journal, (Journal{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}));
  journal.clear();
  parent->SetActive(false);
  EXPECT_EQ(journal, (Journal{"parent.OnDisable", "child.OnDisable"}));
}

TEST(Lifecycle, ATemplateWakesOnlyOnceEveryComponentOfItsTreeExists) {
  Journal journal;  // outlives the engine, whose destruction still writes to it
  Engine engine;
  class Peer : public engine::Component {
   public:
    explicit Peer(Journal* j) : journal(j) {}
    void Awake() override {
      journal->push_back(gameObject().GetComponent<Recorder>() != nullptr ? "peer sees recorder" : "peer alone");
    }
    Journal* journal;
  };
  engine.templates().Register("pair", [&](Engine& e) {
    auto* root = e.CreateObject("pair");
    root->AddComponent<Peer>(&journal);
    root->AddComponent<Recorder>(&journal, "r");
    return root;
  });
  auto* made = engine.Instantiate("pair", {1, 2, 3}, engine::math::Euler(0, 90, 0));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(journal, (Journal{"peer sees recorder", "r.Awake", "r.OnEnable"}));
  EXPECT_EQ(made->transform().position(), engine::Vector3(1, 2, 3));
  engine::ScopedLogCapture capture;
  EXPECT_EQ(engine.Instantiate("missing", {}, engine::math::kIdentity), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no template named 'missing'"));
}

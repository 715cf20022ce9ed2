// Deferred destruction and weak handles.
#include <gtest/gtest.h>

#include "Recorder.h"

using engine::Engine;
using engine::GameObject;
using engine::Handle;
using testing_support::Journal;
using testing_support::Recorder;

TEST(Destruction, AnObjectIsFreedAtTheEndOfTheFrameAndItsHandlesReadAsNone) {
  Journal journal;  // outlives the engine, whose destruction still writes to it
  Engine engine;
  GameObject* object = engine.CreateObject("soldier");
  auto* recorder = object->AddComponent<Recorder>(&journal, "s");
  Handle<GameObject> objectHandle(object);
  Handle<Recorder> componentHandle(recorder);
  engine.Destroy(object);
  EXPECT_TRUE(objectHandle);  // still there until the end of the frame
  EXPECT_TRUE(object->isDestroyed());
  engine.Frame(0.01);
  EXPECT_FALSE(objectHandle);
  EXPECT_FALSE(componentHandle);
  EXPECT_EQ(objectHandle.Get(), nullptr);
  EXPECT_EQ(journal.back(), "s.OnDestroy");
  EXPECT_EQ(engine.objectCount(), 0u);
}

TEST(Destruction, ADelayedDestroyWaitsForItsTime) {
  Engine engine;
  Handle<GameObject> handle(engine.CreateObject("line"));
  engine.Destroy(handle.Get(), 15.0f);
  for (int i = 0; i < 149; ++i) engine.Frame(0.1);
  EXPECT_TRUE(handle);
  EXPECT_FALSE(handle->isDestroyed());
  engine.Frame(0.1);
  EXPECT_FALSE(handle);
}

TEST(Destruction, DestroyingAParentTakesItsChildrenAndDestroyingAComponentKeepsTheObject) {
  Journal journal;  // outlives the engine, whose destruction still writes to it
  Engine engine;
  GameObject* parent = engine.CreateObject("parent");
  GameObject* child = engine.CreateObject("child", &parent->transform());
  child->AddComponent<Recorder>(&journal, "child");
  Handle<GameObject> childHandle(child);
  engine.Destroy(parent);
  engine.Frame(0.01);
  EXPECT_FALSE(childHandle);

  GameObject* keeper = engine.CreateObject("keeper");
  auto* component = keeper->AddComponent<Recorder>(&journal, "k");
  Handle<Recorder> componentHandle(component);
  engine.Destroy(component);
  engine.Frame(0.01);
  EXPECT_FALSE(componentHandle);
  EXPECT_EQ(keeper->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(engine.Find("keeper"), keeper);
}

TEST(Destruction, ObjectsCreatedOrDestroyedDuringOnDestroyAreHandledInTheSameFrame) {
  Engine engine;
  class Chain : public engine::Component {
   public:
    explicit Chain(GameObject* next) : next_(next) {}
    void OnDestroy() override {
      if (next_) engine().Destroy(next_);
    }
    GameObject* next_;
  };
  GameObject* second = engine.CreateObject("second");
  Handle<GameObject> secondHandle(second);
  engine.CreateObject("first")->AddComponent<Chain>(second);
  engine.Destroy(engine.Find("first"));
  engine.Frame(0.01);
  EXPECT_FALSE(secondHandle);
  EXPECT_EQ(engine.objectCount(), 0u);
}

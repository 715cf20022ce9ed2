// Scenes: the build list, loading by name and index, persistent objects, the loaded notification.
#include <gtest/gtest.h>

#include "Recorder.h"

using engine::Engine;
using engine::GameObject;
using engine::Handle;
using engine::SceneInfo;

namespace {
// Registers two scenes as builder functions, then steps the engine after load requests to see
// objects replaced and listeners told. A build index is the scene's place in the order of
// AddToBuildList, here 0 for _MainMenu and 1 for City. LoadScene returns whether the request was
// accepted, and the tests look for the new objects after the next Frame.
void AddScenes(Engine& engine) {
  engine.scenes().AddToBuildList("_MainMenu", [](Engine& e) { e.CreateObject("Lobby"); });
  engine.scenes().AddToBuildList("City", [](Engine& e) {
    auto* points = e.CreateObject("_ReferencePoints");
    e.CreateObject("WelcomeCamera", &points->transform());
  });
}
}  // namespace

TEST(Scenes, LoadingByNameOrIndexReplacesTheSceneAndNotifiesWithTheBuildIndex) {
  Engine engine;
  AddScenes(engine);
  std::vector<SceneInfo> loaded;
  engine.scenes().AddLoadedListener([&](const SceneInfo& info) { loaded.push_back(info); });
  ASSERT_TRUE(engine.scenes().LoadScene(0));
  engine.Frame(0.01);
  // A handle turns false once its object is destroyed, which a raw pointer could not show after
  // the City load.
  Handle<GameObject> lobby(engine.Find("Lobby"));
  ASSERT_TRUE(lobby);
  ASSERT_TRUE(engine.scenes().LoadScene("City"));
  engine.Frame(0.01);
  EXPECT_FALSE(lobby);
  EXPECT_NE(engine.Find("_ReferencePoints/WelcomeCamera"), nullptr);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].name, "_MainMenu");
  EXPECT_EQ(loaded[0].buildIndex, 0);
  EXPECT_EQ(loaded[1].name, "City");
  EXPECT_EQ(loaded[1].buildIndex, 1);
  EXPECT_EQ(engine.scenes().activeScene().buildIndex, 1);
}

TEST(Scenes, APersistentObjectSurvivesASceneChangeAndItsListenerHearsIt) {
  Engine engine;
  AddScenes(engine);
  engine.scenes().LoadScene(0);
  engine.Frame(0.01);
  struct Wiring : engine::Component {
    void Awake() override {
      // Passing this as the owner ties the listener to the component's life. The lambda uses this,
      // so it must not be called after the component is gone.
      engine().scenes().AddLoadedListener(this, [this](const SceneInfo& info) { heard = info.name; });
    }
    std::string heard;
  };
  GameObject* lobby = engine.Find("Lobby");
  auto* wiring = lobby->AddComponent<Wiring>();
  engine.DontDestroyOnLoad(lobby);
  engine.scenes().LoadScene("City");
  engine.Frame(0.01);
  EXPECT_EQ(engine.Find("Lobby"), lobby);
  EXPECT_EQ(wiring->heard, "City");

  engine.Destroy(lobby);
  engine.Frame(0.01);
  engine.scenes().LoadScene(0);
  engine.Frame(0.01);  // the dropped listener must not be called
  // The old Lobby was destroyed, so finding one proves that _MainMenu was built again.
  EXPECT_NE(engine.Find("Lobby"), nullptr);
}

TEST(Scenes, AnUnknownSceneIsRefusedWithAnError) {
  Engine engine;
  AddScenes(engine);
  engine::ScopedLogCapture capture;
  EXPECT_FALSE(engine.scenes().LoadScene("Atlantis"));
  // Two scenes are registered, so the valid indices are 0 and 1.
  EXPECT_FALSE(engine.scenes().LoadScene(7));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Scene 'Atlantis' is not in the build list"));
  EXPECT_EQ(engine.scenes().BuildIndexOf("City"), 1);
  EXPECT_EQ(engine.scenes().sceneCountInBuildSettings(), 2);
}

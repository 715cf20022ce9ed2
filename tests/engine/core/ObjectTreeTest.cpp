// Object look-ups: by name, by path, child by name, by tag, components in children.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

// Builds small object trees in a fresh engine and checks which objects and components each look-up
// returns. Searches from the engine skip inactive objects, while a transform's own Find reaches
// them. Component searches down a tree leave out inactive branches unless the caller asks for
// them.
TEST(ObjectTree, FindingByNamePathTagAndChildName) {
  Engine engine;
  GameObject* points = engine.CreateObject("_ReferencePoints");
  GameObject* spawns = engine.CreateObject("SpawnPoints", &points->transform());
  GameObject* a = engine.CreateObject("TeamASpawn1", &spawns->transform());
  GameObject* hidden = engine.CreateObject("Hidden", &points->transform());
  hidden->SetActive(false);
  a->tag = "Player";

  EXPECT_EQ(engine.Find("SpawnPoints"), spawns);
  EXPECT_EQ(engine.Find("_ReferencePoints/SpawnPoints/TeamASpawn1"), a);
  EXPECT_EQ(engine.Find("SpawnPoints/TeamASpawn1"), nullptr);           // a path starts at a root
  EXPECT_EQ(engine.Find("Hidden"), nullptr);                            // inactive objects are not found
  EXPECT_EQ(points->transform().Find("Hidden"), &hidden->transform());  // children are, when inactive too
  EXPECT_EQ(points->transform().Find("SpawnPoints/TeamASpawn1"), &a->transform());
  EXPECT_EQ(engine.FindWithTag("Player"), a);
  EXPECT_EQ(engine.FindObjectsWithTag("Player").size(), 1u);
  EXPECT_TRUE(a->CompareTag("Player"));
}

TEST(ObjectTree, ComponentsAreFoundOnTheObjectItsChildrenAndItsParents) {
  Engine engine;
  struct Marker : Component {};
  struct Other : Component {};
  GameObject* root = engine.CreateObject("root");
  GameObject* child = engine.CreateObject("child", &root->transform());
  // The Marker sits two levels below root, so a search of direct children alone would miss it.
  GameObject* grandchild = engine.CreateObject("grandchild", &child->transform());
  auto* deep = grandchild->AddComponent<Marker>();
  auto* top = root->AddComponent<Other>();
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), deep);
  EXPECT_EQ(grandchild->GetComponentInParent<Other>(), top);
  // Switching child off also hides grandchild from the default search, though grandchild itself
  // was never deactivated.
  child->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), deep);
  // GetComponents looks at root alone, which holds no Marker, so the result is empty despite the
  // one below.
  EXPECT_EQ(root->GetComponents<Marker>().size(), 0u);
  EXPECT_EQ(engine.FindObjectOfType<Other>(), top);
}

// Build list and load requests.
#include "engine/core/SceneManager.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

// Keeps scenes in the order they were added, so that a scene's position is its build index, and
// reduces load requests to one pending index. LoadScene only records the request; a later valid
// one replaces it, and a refused one leaves it as it was.
int SceneManager::AddToBuildList(std::string name, Builder builder) {
  buildList_.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(buildList_.size()) - 1;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
  // With duplicate names the lowest index wins.
  for (size_t i = 0; i < buildList_.size(); ++i) {
    if (buildList_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const std::string& SceneManager::NameOf(int buildIndex) const {
  // Static, so that the returned reference stays valid for an index out of range.
  static const std::string kNone;
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) return kNone;
  return buildList_[static_cast<size_t>(buildIndex)].name;
}

bool SceneManager::LoadScene(std::string_view name) {
  const int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + std::string(name) + "' is not in the build list");
    return false;
  }
  pendingIndex_ = index;
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    Log::Error("Scene build index " + std::to_string(buildIndex) + " is not in the build list");
    return false;
  }
  pendingIndex_ = buildIndex;
  return true;
}

void SceneManager::AddLoadedListener(LoadedListener listener) {
  listeners_.push_back({false, {}, std::move(listener)});
}

void SceneManager::AddLoadedListener(Component* owner, LoadedListener listener) {
  // The owned flag tells a listener without an owner from one whose owner is gone.
  listeners_.push_back({true, Handle<Component>(owner), std::move(listener)});
}

}  // namespace engine

// The build list of scenes and the scene-loading requests. The Engine carries a
// requested load out at the start of the next frame (FrameOrder.h, stage 2).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Engine;
class Component;

struct SceneInfo {
  std::string name;
  int buildIndex = -1;  // -1: no scene loaded yet
};

class SceneManager {
 public:
  // Builds a scene's objects into the engine.
  using Builder = std::function<void(Engine&)>;
  using LoadedListener = std::function<void(const SceneInfo&)>;

  // Appends a scene to the build list and returns its build index.
  int AddToBuildList(std::string name, Builder builder);
  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
  // Build index of a scene name, or -1.
  int BuildIndexOf(std::string_view name) const;
  const std::string& NameOf(int buildIndex) const;

  // Requests a load; false (and an error line) when the scene is not in the list.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  bool hasPendingLoad() const { return pendingIndex_ >= 0; }
  const SceneInfo& activeScene() const { return active_; }

  // Listeners hear about every completed load. A listener owned by a component
  // is dropped when that component is destroyed.
  void AddLoadedListener(LoadedListener listener);
  void AddLoadedListener(Component* owner, LoadedListener listener);

 private:
  friend class Engine;
  struct Entry {
    std::string name;
    Builder builder;
  };
  struct Listener {
    bool owned = false;
    Handle<Component> owner;
    LoadedListener call;
  };
  std::vector<Entry> buildList_;
  std::vector<Listener> listeners_;
  SceneInfo active_;
  int pendingIndex_ = -1;
};

}  // namespace engine

// UiEvent: a list of callbacks a widget calls (a click, a changed value).
// Callbacks run on the frame thread, in the order they were added; one may remove
// listeners (itself included) while the event runs.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Callback = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Callback callback) {
    listeners_.push_back({nextId_, std::move(callback)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    const auto snapshot = listeners_;  // a callback may change the list
    for (const Listener& listener : snapshot) listener.call(args...);
  }

 private:
  struct Listener {
    int id;
    Callback call;
  };
  std::vector<Listener> listeners_;
  int nextId_ = 1;
};

}  // namespace engine

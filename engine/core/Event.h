// A typed list of handlers that its owner raises: how a lower floor tells the floors
// above it what happened without knowing them (a weapon raises Fired; the soldier, the
// heads-up display and the sounds subscribe).
//
// Ownership: the event owns its handlers; a subscriber keeps the Subscription it got,
// and dropping it (or calling Reset) removes the handler. Either side may go first:
// a subscription that outlives its event does nothing when it is dropped. Raise calls
// the handlers in subscription order on a copy of the list, so a handler may subscribe
// or unsubscribe during the call. Single-threaded, like the frame loop that raises it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Removes one handler from one event when dropped. Move-only.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> remove) : remove_(std::move(remove)) {}
  Subscription(Subscription&& other) noexcept : remove_(std::exchange(other.remove_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      remove_ = std::exchange(other.remove_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (remove_) std::exchange(remove_, nullptr)();
  }
  bool active() const { return static_cast<bool>(remove_); }

 private:
  std::function<void()> remove_;
};

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    const std::uint64_t id = handlers_->next++;
    handlers_->byId.emplace(id, std::move(handler));
    std::weak_ptr<Handlers> weak = handlers_;
    return Subscription([weak, id] {
      if (auto handlers = weak.lock()) handlers->byId.erase(id);
    });
  }

  void Raise(Args... args) const {
    std::vector<std::pair<std::uint64_t, Handler>> snapshot(handlers_->byId.begin(), handlers_->byId.end());
    for (auto& [id, handler] : snapshot) {
      // A handler removed by an earlier one in this call is not called.
      if (handlers_->byId.count(id) != 0) handler(args...);
    }
  }

  std::size_t subscriberCount() const { return handlers_->byId.size(); }

 private:
  struct Handlers {
    std::uint64_t next = 0;
    std::map<std::uint64_t, Handler> byId;
  };
  std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();
};

}  // namespace engine

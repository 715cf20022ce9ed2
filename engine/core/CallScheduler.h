// Scheduled calls by name, once or repeating (owned by the Engine).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

class CallScheduler {
 public:
  void Schedule(Component* owner, const std::string& name, int64_t dueMicroseconds, int64_t repeatMicroseconds,
                std::function<void()> call);
  void Cancel(Component* owner, const std::string& name);
  void CancelAll(Component* owner);
  bool IsPending(const Component* owner, const std::string& name) const;
  size_t Count() const;
  // Runs every call that is due at nowMicroseconds; a repeating call runs at most
  // once per frame and keeps its own cadence.
  void RunDue(int64_t nowMicroseconds);

 private:
  struct Entry {
    Component* owner = nullptr;
    std::string name;
    int64_t dueMicroseconds = 0;
    int64_t repeatMicroseconds = 0;  // 0: once
    std::function<void()> call;
    bool cancelled = false;
  };
  std::vector<std::unique_ptr<Entry>> entries_;
  int running_ = 0;
};

}  // namespace engine

// Runs suspended routines at their frame stages (owned by the Engine).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineId Start(Component* owner, const std::string& key, Routine routine, int64_t nowMicroseconds, int64_t frame);
  void Stop(Component* owner, const std::string& key);
  void Stop(RoutineId id);
  void StopAll(Component* owner);
  bool IsRunning(const Component* owner, const std::string& key) const;
  size_t Count() const;

  // Resumes routines waiting for the next frame or for seconds that are due.
  void RunFrameWaits(int64_t nowMicroseconds, int64_t frame);
  // Resumes routines waiting for the end of the frame.
  void RunEndOfFrame(int64_t nowMicroseconds, int64_t frame);

 private:
  struct Entry {
    RoutineId id = 0;
    Component* owner = nullptr;
    std::string key;
    Routine::HandleType handle;
    WaitKind kind = WaitKind::None;
    int64_t wakeMicroseconds = 0;
    int64_t suspendedFrame = 0;
    bool stopped = false;
  };
  void Resume(Entry& entry, int64_t nowMicroseconds, int64_t frame);
  void Kill(Entry& entry);
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  Entry* running_ = nullptr;
  RoutineId nextId_ = 1;
};

}  // namespace engine

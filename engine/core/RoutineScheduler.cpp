// Routine bookkeeping. Routines are resumed from a snapshot of the entry list, so
// routines started or stopped while others run never disturb the traversal.
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// Runs coroutines in steps, from one wait to the next. Start takes over the handle and resumes it
// at once; Resume then stores what the routine waits for, and the two stage methods resume it
// again when that is due. Stopping marks an entry and usually destroys its coroutine straight
// away, but the entry stays in the list until Compact erases it at the end of a stage. An
// exception is logged here and goes no further.
void Routine::promise_type::unhandled_exception() noexcept { Log::Error("A routine ended with an exception"); }

RoutineScheduler::~RoutineScheduler() {
  for (auto& entry : entries_) {
    if (entry->handle) entry->handle.destroy();
  }
}

RoutineId RoutineScheduler::Start(Component* owner, const std::string& key, Routine routine, int64_t nowMicroseconds,
                                  int64_t frame) {
  // A non-empty key names one live routine per owner, so starting it again replaces the old one.
  // Routines with an empty key can run side by side.
  if (!key.empty()) Stop(owner, key);
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->key = key;
  entry->handle = routine.Release();
  // Ids count up from 1, so 0 can tell the caller that nothing was started.
  if (!entry->handle) return 0;
  const RoutineId id = entry->id;
  // The entry lives on the heap, so this reference survives the move and any growth of the list
  // while the routine starts others.
  Entry& ref = *entry;
  entries_.push_back(std::move(entry));
  Resume(ref, nowMicroseconds, frame);
  return id;
}

void RoutineScheduler::Resume(Entry& entry, int64_t nowMicroseconds, int64_t frame) {
  Entry* outer = running_;
  running_ = &entry;
  // Clears the last request, so that a suspension that sets none is not taken for the old wait.
  entry.handle.promise().wait = {};
  entry.handle.resume();
  // Must come before Kill, which leaves the running entry's coroutine alone.
  running_ = outer;
  if (entry.stopped || entry.handle.done()) {
    Kill(entry);
    return;
  }
  const WaitRequest wait = entry.handle.promise().wait;
  entry.kind = wait.kind == WaitKind::None ? WaitKind::NextFrame : wait.kind;
  entry.suspendedFrame = frame;
  // A wait of 0.5 s asked for at 2000000 wakes at 2500000; a negative wait counts as zero.
  entry.wakeMicroseconds = nowMicroseconds + static_cast<int64_t>(std::llround(std::max(0.0, wait.seconds) * 1e6));
}

void RoutineScheduler::Kill(Entry& entry) {
  entry.stopped = true;
  // A routine that stops itself is destroyed once it has suspended again.
  if (running_ == &entry) return;
  if (entry.handle) {
    entry.handle.destroy();
    entry.handle = {};
  }
}

void RoutineScheduler::Stop(Component* owner, const std::string& key) {
  for (auto& entry : entries_) {
    if (!entry->stopped && entry->owner == owner && entry->key == key) Kill(*entry);
  }
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& entry : entries_) {
    if (!entry->stopped && entry->id == id) Kill(*entry);
  }
}

void RoutineScheduler::StopAll(Component* owner) {
  for (auto& entry : entries_) {
    if (!entry->stopped && entry->owner == owner) Kill(*entry);
  }
}

bool RoutineScheduler::IsRunning(const Component* owner, const std::string& key) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& entry) { return !entry->stopped && entry->owner == owner && entry->key == key; });
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->stopped; }));
}

void RoutineScheduler::RunFrameWaits(int64_t nowMicroseconds, int64_t frame) {
  // Routines started during the pass land beyond this count and are left for a later one. Indexing
  // is needed because the list may reallocate meanwhile.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    // A routine that suspended in frame 7 is resumed in frame 8 at the earliest, even after a wait
    // of zero seconds.
    if (entry.stopped || entry.suspendedFrame >= frame) continue;
    const bool due = entry.kind == WaitKind::NextFrame ||
                     (entry.kind == WaitKind::Seconds && nowMicroseconds >= entry.wakeMicroseconds);
    if (due) Resume(entry, nowMicroseconds, frame);
  }
  Compact();
}

void RoutineScheduler::RunEndOfFrame(int64_t nowMicroseconds, int64_t frame) {
  // Each entry is visited once, so a routine that waits for the end of the frame again runs once
  // per pass.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    if (entry.stopped || entry.kind != WaitKind::EndOfFrame) continue;
    // Suspended earlier this frame or in an earlier frame: both wait for this end.
    Resume(entry, nowMicroseconds, frame);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  if (running_ != nullptr) return;  // a nested stage must not free the running entry
  for (auto& entry : entries_) {
    if (entry->stopped && entry->handle) {
      entry->handle.destroy();
      entry->handle = {};
    }
  }
  std::erase_if(entries_, [](const auto& entry) { return entry->stopped; });
}

}  // namespace engine

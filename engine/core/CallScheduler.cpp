// Scheduled calls. Like routines, they run from a snapshot so that a call may
// schedule or cancel others.
#include "engine/core/CallScheduler.h"

#include <algorithm>

namespace engine {

// Keeps named calls in one list and runs the due ones, in the order they were scheduled, when
// RunDue is given the time. Cancelling or finishing a call only marks its entry, and IsPending and
// Count treat marked entries as gone. The outermost RunDue erases them at its end, so indexes stay
// valid while calls change the list.
void CallScheduler::Schedule(Component* owner, const std::string& name, int64_t dueMicroseconds,
                             int64_t repeatMicroseconds, std::function<void()> call) {
  auto entry = std::make_unique<Entry>();
  entry->owner = owner;
  entry->name = name;
  entry->dueMicroseconds = dueMicroseconds;
  entry->repeatMicroseconds = std::max<int64_t>(0, repeatMicroseconds);
  entry->call = std::move(call);
  entries_.push_back(std::move(entry));
}

void CallScheduler::Cancel(Component* owner, const std::string& name) {
  for (auto& entry : entries_) {
    if (entry->owner == owner && entry->name == name) entry->cancelled = true;
  }
}

void CallScheduler::CancelAll(Component* owner) {
  for (auto& entry : entries_) {
    if (entry->owner == owner) entry->cancelled = true;
  }
}

bool CallScheduler::IsPending(const Component* owner, const std::string& name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) {
    return !entry->cancelled && entry->owner == owner && entry->name == name;
  });
}

size_t CallScheduler::Count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->cancelled; }));
}

void CallScheduler::RunDue(int64_t nowMicroseconds) {
  ++running_;
  // Calls scheduled during this pass lie beyond count and wait for the next one.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    // Entries live on the heap, so this reference survives a call that makes the vector grow.
    Entry& entry = *entries_[i];
    if (entry.cancelled || nowMicroseconds < entry.dueMicroseconds) continue;
    if (entry.repeatMicroseconds > 0) {
      // Counts from the old due time, not from now: due 1000, repeating every 500 and run at 2200,
      // it becomes 1500 and runs again on the next pass.
      entry.dueMicroseconds += entry.repeatMicroseconds;
    } else {
      // Marked before it runs, so inside the call IsPending is already false unless the name was
      // scheduled again.
      entry.cancelled = true;
    }
    // Copy: the call may cancel itself and the entry's function with it.
    auto call = entry.call;
    call();
  }
  --running_;
  if (running_ == 0) std::erase_if(entries_, [](const auto& entry) { return entry->cancelled; });
}

}  // namespace engine

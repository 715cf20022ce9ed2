// The profile's total seconds played, counted up while the process runs and
// raised to any larger total the cloud save reports, so each commit carries a
// play time that the longest-play-time policy can compare. Frame thread.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

class PlayTimeCounter {
 public:
  PlayTimeCounter() : since_(std::chrono::steady_clock::now()) {}
  // Takes a total known elsewhere (the opened saved game's) when it is larger.
  void Observe(int64_t totalSeconds) {
    if (totalSeconds > Seconds()) {
      baseSeconds_ = totalSeconds;
      since_ = std::chrono::steady_clock::now();
    }
  }
  int64_t Seconds() const {
    return baseSeconds_ +
           std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - since_).count();
  }
  // The play time a commit carries: the count, but always past the previous
  // commit's, so two saves within one second never tie under the conflict
  // policy (the later one is the longer game).
  int64_t ForCommit() {
    lastCommitted_ = std::max(Seconds(), lastCommitted_ + 1);
    return lastCommitted_;
  }

 private:
  int64_t baseSeconds_ = 0;
  int64_t lastCommitted_ = -1;
  std::chrono::steady_clock::time_point since_;
};

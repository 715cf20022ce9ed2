// Clocks for code that needs the time outside the frame loop (network, services).
//
// SteadyClock reads the monotonic clock; ManualClock only moves when told to, so
// tests of the network and the services are deterministic.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time in microseconds since an arbitrary epoch.
  virtual int64_t NowMicroseconds() const = 0;
  double NowSeconds() const { return static_cast<double>(NowMicroseconds()) / 1e6; }
};

class SteadyClock : public Clock {
 public:
  int64_t NowMicroseconds() const override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

class ManualClock : public Clock {
 public:
  int64_t NowMicroseconds() const override { return now_.load(); }
  void Advance(int64_t microseconds) { now_ += microseconds; }
  void AdvanceSeconds(double seconds) { now_ += static_cast<int64_t>(seconds * 1e6 + 0.5); }
  void Set(int64_t microseconds) { now_ = microseconds; }

 private:
  std::atomic<int64_t> now_{0};
};

}  // namespace engine

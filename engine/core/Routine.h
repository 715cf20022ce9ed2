// Timed routines as C++20 coroutines.
//
//   Routine Blink(MyComponent* self) {
//     while (true) { self->Toggle(); co_await engine::Seconds(0.5f); }
//   }
//   StartRoutine("blink", Blink(this));
//
// Contract: a started routine runs at once until its first co_await. Then:
//   co_await Seconds(s)  resumes in the routine stage of the first later frame
//                        whose game time is at or after (time when awaited + s);
//   co_await NextFrame() resumes in the routine stage of the next frame;
//   co_await EndOfFrame() resumes after rendering of the current frame.
// A routine never resumes in the frame stage it suspended in. It is destroyed,
// with its locals, when it returns, when stopped, or with its component.
#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

using RoutineId = uint64_t;

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0.0;
};

class Routine {
 public:
  struct promise_type {
    WaitRequest wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using HandleType = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(HandleType handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  // Hands the coroutine to the scheduler, which destroys it from then on.
  HandleType Release() { return std::exchange(handle_, {}); }

 private:
  HandleType handle_;
};

namespace detail {
struct WaitAwaitable {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType handle) const noexcept { handle.promise().wait = request; }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaitable Seconds(double seconds) { return {{WaitKind::Seconds, seconds}}; }
inline detail::WaitAwaitable NextFrame() { return {{WaitKind::NextFrame, 0.0}}; }
inline detail::WaitAwaitable EndOfFrame() { return {{WaitKind::EndOfFrame, 0.0}}; }

}  // namespace engine

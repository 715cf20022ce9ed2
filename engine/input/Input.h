// Input: touches, the mouse pointer and buttons, the keys and typed text, as the
// game reads them in a frame.
//
// Events are fed between frames (by the window from SDL, by tests directly) and
// queued; a frame sees them from its start on, so every reader in a frame (physics
// steps, updates, the interface) agrees on one state. A finger or a key changes at
// most once per frame: a press and a release fed before the same frame are seen as
// Began in that frame and Ended in the next, and events after a postponed one wait
// with it, so their order is kept.
//
// With no touch screen (no touch was ever fed), the left mouse button acts as a
// finger with identifier kMouseFingerId, so touch-driven code works with a mouse.
//
// One instance per engine, an engine subsystem (Input::Of); frame thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace engine {

class Engine;

class Input {
 public:
  static constexpr int kMouseFingerId = 0;
  static constexpr int kMouseButtonCount = 3;  // 0 left, 1 right, 2 middle

  explicit Input(Engine& engine);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The engine's input, added on first use.
  static Input& Of(Engine& engine);

  // Reading: the state of the current frame ------------------------------------
  int touchCount() const;
  // Touches in the order their fingers went down; index below touchCount().
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& touches() const;
  // True once a real touch was fed; from then on the mouse is only a mouse.
  bool touchSupported() const { return touchSupported_; }

  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;  // went down this frame
  bool GetKeyUp(KeyCode key) const;    // went up this frame
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  // Pixels, origin bottom-left.
  Vector2 mousePosition() const;
  // Wheel travel this frame: y up is positive.
  Vector2 mouseScrollDelta() const;
  // Mouse travel this frame in pixels, y up positive; it also counts while the
  // cursor is locked and the position stands still.
  Vector2 mouseDelta() const;
  // Text typed this frame (UTF-8).
  const std::string& inputString() const;

  // Whether typed text is wanted (an input field has the focus); the window
  // opens the on-screen keyboard or the platform's text input while it is.
  bool textInputActive() const { return textInputActive_; }
  void SetTextInputActive(bool active) { textInputActive_ = active; }

  // Feeding: queued, seen from the next frame on -------------------------------
  void BeginTouch(int fingerId, Vector2 position);
  void MoveTouch(int fingerId, Vector2 position);
  void EndTouch(int fingerId, Vector2 position);
  void CancelTouch(int fingerId);
  void MoveMouse(Vector2 position);
  void PressMouseButton(int button, Vector2 position);
  void ReleaseMouseButton(int button, Vector2 position);
  void ScrollMouse(Vector2 delta);
  void AddMouseMotion(Vector2 delta);
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  void TypeText(std::string_view utf8);
  // Lifts every finger, button and key (the window lost the focus).
  void CancelAll();

 private:
  enum class EventKind {
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
    MouseMove,
    MouseDown,
    MouseUp,
    Scroll,
    Motion,
    KeyDown,
    KeyUp,
    Text
  };
  struct Event {
    EventKind kind;
    int id = 0;  // finger, button or key
    Vector2 position{0.0f};
    std::string text;
  };
  struct FrameFlags {
    std::array<bool, kKeyCodeCount> keyDown{};
    std::array<bool, kKeyCodeCount> keyUp{};
    std::array<bool, kMouseButtonCount> buttonDown{};
    std::array<bool, kMouseButtonCount> buttonUp{};
  };

  // Brings the state to the current frame (once per frame, on first use).
  void Sync() const;
  void Roll();
  // Applies one event; false when it must wait for the next frame.
  bool Apply(const Event& event);
  bool ApplyTouch(EventKind kind, int fingerId, Vector2 position);
  bool ApplyMouse(const Event& event);
  bool ApplyKey(EventKind kind, int key);
  Touch* FindTouch(int fingerId);
  void Queue(Event event) { queue_.push_back(std::move(event)); }

  Engine& engine_;
  int hookId_ = 0;
  int64_t frame_ = -1;
  std::vector<Event> queue_;
  std::vector<Touch> touches_;
  std::vector<int> changedFingers_;  // began or ended this frame
  std::array<bool, kKeyCodeCount> keys_{};
  std::array<bool, kMouseButtonCount> buttons_{};
  FrameFlags flags_;
  Vector2 mousePosition_{0.0f};
  Vector2 scrollDelta_{0.0f};
  Vector2 mouseDelta_{0.0f};
  std::string inputString_;
  bool touchSupported_ = false;
  bool textInputActive_ = false;
};

}  // namespace engine

// Input: the event queue and the per-frame state built from it.
#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"

namespace engine {

// Turns fed events into a state that holds still for a whole frame. The feeding methods only
// queue; the first Sync in a new frame calls Roll, which clears the last frame's changes and
// applies the queue in order. A key, button or finger goes down or up at most once per frame: an
// event that would break this waits, along with all those behind it. Until a real touch begins,
// mouse button 0 also drives a touch, so touch code works with a mouse.
Input::Input(Engine& engine) : engine_(engine) {
  // Rolls the state even in frames in which nobody reads input, so that a press
  // and a release never merge into one frame.
  hookId_ = engine_.AddStageHook(FrameStage::NetworkDispatch, [this] { Sync(); });
}

// The hook captures this object, so it must not outlive it.
Input::~Input() { engine_.RemoveStageHook(hookId_); }

// Created on first use; later calls return the same subsystem.
Input& Input::Of(Engine& engine) {
  if (Input* input = engine.FindSubsystem<Input>()) return *input;
  return engine.AddSubsystem<Input>(engine);
}

// Reading -------------------------------------------------------------------

int Input::touchCount() const { return static_cast<int>(touches().size()); }

const Touch& Input::GetTouch(int index) const {
  // The caller must keep the index in range; with NDEBUG defined the check is gone. The reference
  // is good for this frame only, since the next roll edits the list.
  assert(index >= 0 && index < touchCount());
  return touches()[static_cast<size_t>(index)];
}

// A finger that has lifted stays in the list, as Ended or Canceled, for the frame in which it
// lifts.
const std::vector<Touch>& Input::touches() const {
  Sync();
  return touches_;
}

bool Input::GetKey(KeyCode key) const {
  Sync();
  return keys_[static_cast<size_t>(key)];
}

bool Input::GetKeyDown(KeyCode key) const {
  Sync();
  return flags_.keyDown[static_cast<size_t>(key)];
}

bool Input::GetKeyUp(KeyCode key) const {
  Sync();
  return flags_.keyUp[static_cast<size_t>(key)];
}

bool Input::GetMouseButton(int button) const {
  Sync();
  // A button number out of range reads as not pressed.
  return button >= 0 && button < kMouseButtonCount && buttons_[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) const {
  Sync();
  return button >= 0 && button < kMouseButtonCount && flags_.buttonDown[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) const {
  Sync();
  return button >= 0 && button < kMouseButtonCount && flags_.buttonUp[static_cast<size_t>(button)];
}

Vector2 Input::mousePosition() const {
  Sync();
  return mousePosition_;
}

Vector2 Input::mouseScrollDelta() const {
  Sync();
  return scrollDelta_;
}

Vector2 Input::mouseDelta() const {
  Sync();
  return mouseDelta_;
}

const std::string& Input::inputString() const {
  Sync();
  return inputString_;
}

// Feeding -------------------------------------------------------------------

void Input::BeginTouch(int fingerId, Vector2 position) { Queue({EventKind::TouchBegin, fingerId, position, {}}); }
void Input::MoveTouch(int fingerId, Vector2 position) { Queue({EventKind::TouchMove, fingerId, position, {}}); }
void Input::EndTouch(int fingerId, Vector2 position) { Queue({EventKind::TouchEnd, fingerId, position, {}}); }
// Carries no position, so the touch keeps its last one.
void Input::CancelTouch(int fingerId) { Queue({EventKind::TouchCancel, fingerId, {}, {}}); }
void Input::MoveMouse(Vector2 position) { Queue({EventKind::MouseMove, 0, position, {}}); }
void Input::PressMouseButton(int button, Vector2 position) { Queue({EventKind::MouseDown, button, position, {}}); }
void Input::ReleaseMouseButton(int button, Vector2 position) { Queue({EventKind::MouseUp, button, position, {}}); }
// Scroll and motion events carry a delta in the position field.
void Input::ScrollMouse(Vector2 delta) { Queue({EventKind::Scroll, 0, delta, {}}); }
void Input::AddMouseMotion(Vector2 delta) { Queue({EventKind::Motion, 0, delta, {}}); }
void Input::PressKey(KeyCode key) { Queue({EventKind::KeyDown, static_cast<int>(key), {}, {}}); }
void Input::ReleaseKey(KeyCode key) { Queue({EventKind::KeyUp, static_cast<int>(key), {}, {}}); }
// Copies the text, since the event is applied after this call has returned.
void Input::TypeText(std::string_view utf8) { Queue({EventKind::Text, 0, {}, std::string(utf8)}); }

void Input::CancelAll() {
  // Brings the state up to date first, so that what is released below is what is held in this
  // frame. The releases are queued like the others and show up as normal changes in a later frame.
  Sync();
  for (const Touch& touch : touches_) {
    if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) CancelTouch(touch.fingerId);
  }
  for (int b = 0; b < kMouseButtonCount; ++b) {
    if (buttons_[static_cast<size_t>(b)]) ReleaseMouseButton(b, mousePosition_);
  }
  for (int k = 0; k < kKeyCodeCount; ++k) {
    if (keys_[static_cast<size_t>(k)]) ReleaseKey(static_cast<KeyCode>(k));
  }
}

// Frame roll ------------------------------------------------------------------

void Input::Sync() const {
  // The state is a view of the current frame; bringing it up to date is not a
  // change a reader can observe.
  auto& self = const_cast<Input&>(*this);
  const int64_t frame = engine_.time().frameCount();
  // Events fed after the first Sync of a frame wait for the next frame, so two readers in one
  // frame see the same state.
  if (frame == self.frame_) return;
  self.frame_ = frame;
  self.Roll();
}

void Input::Roll() {
  // Touches that ended were visible for the whole last frame and can go now. This must come before
  // the reset below, which would turn them into resting fingers.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& touch : touches_) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = Vector2(0.0f);
  }
  // Cleared before the queue is applied, because these records decide which events have to wait.
  changedFingers_.clear();
  flags_ = FrameFlags{};
  scrollDelta_ = Vector2(0.0f);
  mouseDelta_ = Vector2(0.0f);
  inputString_.clear();

  std::vector<Event> waiting;
  for (Event& event : queue_) {
    // Once one event waits, the rest are not even tried, which keeps their order. Key down, key up
    // and text fed together give the press in one frame, then the release and the text in the
    // next.
    if (!waiting.empty() || !Apply(event)) waiting.push_back(std::move(event));
  }
  queue_ = std::move(waiting);
}

// Returns false only when the event must wait for a later frame, and then it must not have been
// partly applied. Events to be ignored return true, or they would block the queue.
bool Input::Apply(const Event& event) {
  switch (event.kind) {
    case EventKind::TouchBegin: touchSupported_ = true; return ApplyTouch(event.kind, event.id, event.position);
    case EventKind::TouchMove:
    case EventKind::TouchEnd:
    case EventKind::TouchCancel: return ApplyTouch(event.kind, event.id, event.position);
    case EventKind::MouseMove:
    case EventKind::MouseDown:
    case EventKind::MouseUp: return ApplyMouse(event);
    // Adds up, so several scroll events in a frame give their sum.
    case EventKind::Scroll: scrollDelta_ += event.position; return true;
    case EventKind::Motion: mouseDelta_ += event.position; return true;
    case EventKind::KeyDown:
    case EventKind::KeyUp: return ApplyKey(event.kind, event.id);
    case EventKind::Text: inputString_ += event.text; return true;
  }
  return true;
}

Touch* Input::FindTouch(int fingerId) {
  auto it =
      std::find_if(touches_.begin(), touches_.end(), [fingerId](const Touch& t) { return t.fingerId == fingerId; });
  return it == touches_.end() ? nullptr : &*it;
}

bool Input::ApplyTouch(EventKind kind, int fingerId, Vector2 position) {
  const bool changed = std::find(changedFingers_.begin(), changedFingers_.end(), fingerId) != changedFingers_.end();
  Touch* touch = FindTouch(fingerId);
  if (kind == EventKind::TouchBegin) {
    // Checked before the duplicate test, so a finger that lifted in this frame comes down again in
    // the next, as a new touch.
    if (changed) return false;
    if (touch != nullptr) return true;  // already down: a duplicate press
    touches_.push_back({fingerId, position, Vector2(0.0f), TouchPhase::Began});
    changedFingers_.push_back(fingerId);
    return true;
  }
  if (touch == nullptr) return true;  // a finger we never saw go down
  // The lifted touch still holds this finger's place until the next roll, so the event waits.
  if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) return false;
  if (kind == EventKind::TouchMove) {
    // Moves within a frame add up: from 10 to 13 and then to 17 gives a delta of 7.
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    // Began is kept through moves in the same frame, so that readers do not miss the press.
    if (touch->phase != TouchPhase::Began && touch->deltaPosition != Vector2(0.0f)) touch->phase = TouchPhase::Moved;
    return true;
  }
  if (changed) return false;  // went down this frame: it lifts in the next
  if (kind == EventKind::TouchEnd) {
    touch->deltaPosition += position - touch->position;
    touch->position = position;
  }
  touch->phase = kind == EventKind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
  // Makes a new press of the same finger wait for the next frame.
  changedFingers_.push_back(fingerId);
  return true;
}

bool Input::ApplyMouse(const Event& event) {
  const bool asTouch = !touchSupported_;
  if (event.kind == EventKind::MouseMove) {
    mousePosition_ = event.position;
    if (asTouch && buttons_[0]) ApplyTouch(EventKind::TouchMove, kMouseFingerId, event.position);
    return true;
  }
  // Unknown buttons are dropped.
  if (event.id < 0 || event.id >= kMouseButtonCount) return true;
  const auto b = static_cast<size_t>(event.id);
  const bool down = event.kind == EventKind::MouseDown;
  // Tested before the button's state, so a press and release fed together show in two frames.
  if (flags_.buttonDown[b] || flags_.buttonUp[b]) return false;
  if (buttons_[b] == down) return true;  // no change
  if (asTouch && event.id == 0) {
    // The touch goes first: if it has to wait, the button waits too and nothing has changed yet,
    // so both change in the same frame.
    if (!ApplyTouch(down ? EventKind::TouchBegin : EventKind::TouchEnd, kMouseFingerId, event.position)) return false;
  }
  mousePosition_ = event.position;
  buttons_[b] = down;
  (down ? flags_.buttonDown : flags_.buttonUp)[b] = true;
  return true;
}

bool Input::ApplyKey(EventKind kind, int key) {
  if (key < 0 || key >= kKeyCodeCount) return true;
  const auto k = static_cast<size_t>(key);
  const bool down = kind == EventKind::KeyDown;
  // Down, up and down again, fed at once, take three frames. A repeated down waits one frame and
  // is then dropped by the next test.
  if (flags_.keyDown[k] || flags_.keyUp[k]) return false;
  if (keys_[k] == down) return true;  // a repeat
  keys_[k] = down;
  (down ? flags_.keyDown : flags_.keyUp)[k] = true;
  return true;
}

}  // namespace engine

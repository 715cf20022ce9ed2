// Phase of a finger on the screen in the current frame.
#pragma once

namespace engine {

enum class TouchPhase {
  Began,       // the finger went down this frame
  Moved,       // it moved this frame
  Stationary,  // it is down and did not move this frame
  Ended,       // it was lifted this frame
  Canceled,    // the system took it away this frame (the window lost it)
};

const char* ToString(TouchPhase phase);

}  // namespace engine

// Events into the window system's queue.
#include "engine/render/SystemEvents.h"

#include <SDL.h>

namespace engine {

bool PostFinger(FingerAction action, int64_t finger, Vector2 windowFraction) {
  SDL_Event e{};
  e.type = action == FingerAction::Down   ? SDL_FINGERDOWN
           : action == FingerAction::Move ? SDL_FINGERMOTION
                                          : SDL_FINGERUP;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = windowFraction.x;
  e.tfinger.y = windowFraction.y;
  e.tfinger.pressure = action == FingerAction::Up ? 0.0f : 1.0f;
  return SDL_PushEvent(&e) == 1;
}

bool PostFocusLost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return SDL_PushEvent(&e) == 1;
}

}  // namespace engine

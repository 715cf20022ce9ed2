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

bool PostAppEvent(AppEvent event) {
  SDL_Event e{};
  switch (event) {
    case AppEvent::WillEnterBackground: e.type = SDL_APP_WILLENTERBACKGROUND; break;
    case AppEvent::DidEnterBackground: e.type = SDL_APP_DIDENTERBACKGROUND; break;
    case AppEvent::WillEnterForeground: e.type = SDL_APP_WILLENTERFOREGROUND; break;
    case AppEvent::DidEnterForeground: e.type = SDL_APP_DIDENTERFOREGROUND; break;
    case AppEvent::Minimised:
    case AppEvent::Restored:
      e.type = SDL_WINDOWEVENT;
      e.window.event = event == AppEvent::Minimised ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
      break;
  }
  return SDL_PushEvent(&e) == 1;
}

}  // namespace engine

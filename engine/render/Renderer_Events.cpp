// Renderer: the window's events, handed to Input and Screen for the next frame.
#include <optional>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/internal/RendererState.h"

namespace engine {

namespace {

std::optional<KeyCode> KeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_w: return KeyCode::W;
    case SDLK_a: return KeyCode::A;
    case SDLK_s: return KeyCode::S;
    case SDLK_d: return KeyCode::D;
    case SDLK_r: return KeyCode::R;
    case SDLK_e: return KeyCode::E;
    case SDLK_b: return KeyCode::B;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_1: return KeyCode::Alpha1;
    case SDLK_2: return KeyCode::Alpha2;
    case SDLK_3: return KeyCode::Alpha3;
    case SDLK_c: return KeyCode::C;
    case SDLK_f: return KeyCode::F;
    case SDLK_g: return KeyCode::G;
    case SDLK_h: return KeyCode::H;
    case SDLK_i: return KeyCode::I;
    case SDLK_j: return KeyCode::J;
    case SDLK_k: return KeyCode::K;
    case SDLK_l: return KeyCode::L;
    case SDLK_m: return KeyCode::M;
    case SDLK_n: return KeyCode::N;
    case SDLK_o: return KeyCode::O;
    case SDLK_p: return KeyCode::P;
    case SDLK_q: return KeyCode::Q;
    case SDLK_t: return KeyCode::T;
    case SDLK_u: return KeyCode::U;
    case SDLK_v: return KeyCode::V;
    case SDLK_x: return KeyCode::X;
    case SDLK_y: return KeyCode::Y;
    case SDLK_z: return KeyCode::Z;
    case SDLK_0: return KeyCode::Alpha0;
    case SDLK_4: return KeyCode::Alpha4;
    case SDLK_5: return KeyCode::Alpha5;
    case SDLK_6: return KeyCode::Alpha6;
    case SDLK_7: return KeyCode::Alpha7;
    case SDLK_8: return KeyCode::Alpha8;
    case SDLK_9: return KeyCode::Alpha9;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_CAPSLOCK: return KeyCode::CapsLock;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_BACKQUOTE: return KeyCode::Backquote;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    default: return std::nullopt;
  }
}

int ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// The lowest identifier no finger holds.
int FreeFingerId(const std::map<SDL_FingerID, int>& fingers) {
  for (int id = 0;; ++id) {
    bool used = false;
    for (const auto& [sdl, ours] : fingers) used = used || ours == id;
    if (!used) return id;
  }
}

}  // namespace

void Renderer::PumpEvents() {
  State& s = *state_;
  Input& input = Input::Of(engine_);
  Screen& screen = Screen::Of(engine_);
  if (input.textInputActive() != s.textInputOn) {
    s.textInputOn = input.textInputActive();
    s.textInputOn ? SDL_StartTextInput() : SDL_StopTextInput();
  }
  int windowW = 1, windowH = 1, drawW = 1, drawH = 1;
  SDL_GetWindowSize(s.window, &windowW, &windowH);
  SDL_GL_GetDrawableSize(s.window, &drawW, &drawH);
  const float sx = static_cast<float>(drawW) / static_cast<float>(std::max(1, windowW));
  const float sy = static_cast<float>(drawH) / static_cast<float>(std::max(1, windowH));
  // Window coordinates have their origin at the top-left; ours at the bottom-left.
  auto toScreen = [&](int x, int y) {
    return Vector2(static_cast<float>(x) * sx, static_cast<float>(drawH) - static_cast<float>(y) * sy);
  };
  auto fingerPosition = [&](float x, float y) {
    return Vector2(x * static_cast<float>(drawW), (1.0f - y) * static_cast<float>(drawH));
  };

  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT: engine_.RequestStop(); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          SDL_GL_GetDrawableSize(s.window, &drawW, &drawH);
          screen.OnResized(drawW, drawH, (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN) != 0);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          input.CancelAll();
        } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          // On a desktop a minimised window is the app in the background.
          input.CancelAll();
          engine_.SetInBackground(true);
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
          engine_.SetInBackground(false);
        }
        break;
      // The system is taking the app away: the fingers are gone with it, and what
      // must survive being killed there is written now (the game listens).
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        input.CancelAll();
        engine_.SetInBackground(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND: engine_.SetInBackground(false); break;
      // On a touch screen the system also reports the first finger as the mouse;
      // Input keeps it a mouse only (fingers are reported as touches already).
      case SDL_MOUSEMOTION:
        input.MoveMouse(toScreen(e.motion.x, e.motion.y));
        // With the cursor locked only the relative motion means anything.
        input.AddMouseMotion({static_cast<float>(e.motion.xrel) * sx, -static_cast<float>(e.motion.yrel) * sy});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int button = ButtonOf(e.button.button);
        if (button < 0) break;
        const Vector2 at = toScreen(e.button.x, e.button.y);
        e.type == SDL_MOUSEBUTTONDOWN ? input.PressMouseButton(button, at) : input.ReleaseMouseButton(button, at);
        break;
      }
      case SDL_MOUSEWHEEL: {
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.ScrollMouse({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
        break;
      }
      case SDL_FINGERDOWN: {
        const int id = FreeFingerId(s.fingers);
        s.fingers[e.tfinger.fingerId] = id;
        input.BeginTouch(id, fingerPosition(e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_FINGERMOTION:
        if (auto it = s.fingers.find(e.tfinger.fingerId); it != s.fingers.end()) {
          input.MoveTouch(it->second, fingerPosition(e.tfinger.x, e.tfinger.y));
        }
        break;
      case SDL_FINGERUP:
        if (auto it = s.fingers.find(e.tfinger.fingerId); it != s.fingers.end()) {
          input.EndTouch(it->second, fingerPosition(e.tfinger.x, e.tfinger.y));
          s.fingers.erase(it);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.repeat != 0) break;
        if (const auto key = KeyOf(e.key.keysym.sym)) {
          e.type == SDL_KEYDOWN ? input.PressKey(*key) : input.ReleaseKey(*key);
        }
        break;
      case SDL_TEXTINPUT: input.TypeText(e.text.text); break;
      default: break;
    }
  }
}

}  // namespace engine

// Whether the mouse cursor is free, kept inside the window or held at its centre.
#pragma once

namespace engine {

enum class CursorLockMode {
  None,      // free
  Confined,  // kept inside the window
  Locked,    // held at the centre; the mouse reports only motion
};

}  // namespace engine

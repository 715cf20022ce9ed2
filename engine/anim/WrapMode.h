// WrapMode: what a clip does when its time runs past its end.
#pragma once

namespace engine {

enum class WrapMode {
  Default,       // a state: take the clip's mode; a clip: Once
  Once,          // stops at the end (the last pose stays) and rewinds to 0
  Loop,          // starts again from 0
  PingPong,      // runs back and forth
  ClampForever,  // holds the last pose and keeps playing
};

// Time inside a clip of the given length for a running time under a mode.
float WrapTime(WrapMode mode, float time, float length);

}  // namespace engine

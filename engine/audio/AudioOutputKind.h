// AudioOutputKind: which output an AudioSystem opens.
#pragma once

namespace engine {

enum class AudioOutputKind {
  Null,    // headless: keeps time, nothing is heard
  Device,  // the SDL2 audio device (dummy driver without a sound card; null if SDL2 is missing)
};

}  // namespace engine

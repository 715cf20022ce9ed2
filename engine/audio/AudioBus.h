// AudioBus: the volume groups a source plays through. Every source is heard at
// master volume × its bus's volume (Music or Effects); the levels are process-wide,
// set from the player's settings (AudioSystem::SetBusVolume).
#pragma once

namespace engine {

enum class AudioBus {
  Master,   // scales every source
  Music,    // menu music and round stings
  Effects,  // shots, steps, hits, explosions, interface ticks (a source's default)
};

}  // namespace engine

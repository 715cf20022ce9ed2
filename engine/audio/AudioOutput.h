// AudioOutput: where the mixer's samples go, one block per engine frame.
//
// The mixer runs on the frame thread and hands each frame's samples to the output;
// the output never calls back into the mixer, so no audio state is shared across
// threads. Implementations: NullAudioOutput (headless), SdlAudioOutput (a window).
#pragma once

#include <cstddef>
#include <string>

namespace engine {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // "null", or "sdl:" and the SDL driver in use ("sdl:pulseaudio", "sdl:dummy").
  virtual std::string name() const = 0;
  // Output frames per second.
  virtual int sampleRate() const = 0;
  // False when nobody hears the samples: the mixer then only advances play positions.
  virtual bool wantsSamples() const = 0;
  // Takes `frames` interleaved stereo frames (left, right), each sample in -1..1.
  virtual void Submit(const float* interleaved, size_t frames) = 0;
};

}  // namespace engine

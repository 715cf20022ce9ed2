// AudioSystem: the engine's mixer subsystem. It keeps the enabled sources and
// listeners of one engine and, in the render stage of each frame, advances every
// voice by the frame's game time and (when the output wants samples) mixes them
// into one stereo block for the output.
//
// Owned by the Engine (AddSubsystem); sources and listeners register themselves
// when enabled and leave when disabled, which happens before the subsystem dies.
// Frame thread only: the output receives finished blocks and never calls back.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioOutputKind.h"
#include "engine/audio/AudioSource.h"

namespace engine {

class AudioListener;
class Engine;

class AudioSystem {
 public:
  // Adds the subsystem with the given output, or returns the one already there.
  static AudioSystem& Install(Engine& engine, AudioOutputKind kind);
  static AudioSystem& Install(Engine& engine, std::unique_ptr<AudioOutput> output);
  // The engine's AudioSystem, or a new one on the null output.
  static AudioSystem& Ensure(Engine& engine);

  AudioSystem(Engine& engine, std::unique_ptr<AudioOutput> output);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Bus volumes 0..1 (1 at start), process-wide like the listener volume: a source
  // is heard at its volume × master × its own bus (Music or Effects). Clamped.
  static float busVolume(AudioBus bus);
  static void SetBusVolume(AudioBus bus, float volume);
  // What a source on `bus` is scaled by: master × the bus (master alone for Master).
  static float BusGain(AudioBus bus);

  AudioOutput& output() const { return *output_; }
  size_t sourceCount() const { return sources_.size(); }
  // Voices (main clips, delayed starts and one-shots) still playing.
  int playingVoiceCount() const;
  // Loudest output sample of the last mixed frame; 0 when the output wants no samples.
  float lastPeak() const { return lastPeak_; }

  // Registration; called by AudioSource and AudioListener only.
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  void SetListener(AudioListener* listener);
  void ClearListener(AudioListener* listener);

 private:
  struct Gains {
    float left = 1.0f;
    float right = 1.0f;
  };
  void MixFrame();
  void MixSource(AudioSource& source, size_t frames, float* out);
  Gains SourceGains(const AudioSource& source) const;
  // Advances (and, with out, mixes) one voice; false once it has ended.
  bool AdvanceVoice(AudioSource::Voice& voice, double step, bool loop, size_t frames, Gains gains, float* out) const;

  Engine& engine_;
  std::unique_ptr<AudioOutput> output_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;  // enabled ones; the last is heard from
  std::vector<float> mix_;
  int64_t framesSoFar_ = 0;
  float lastPeak_ = 0.0f;
  int hookId_ = 0;
};

}  // namespace engine

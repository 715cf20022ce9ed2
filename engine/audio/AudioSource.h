// AudioSource: plays sound clips from its scene object.
//
// One main clip (Play, PlayDelayed, Stop, isPlaying, time) plus any number of
// one-shots laid over it (PlayOneShot). Play positions advance with game time in
// the render stage of each frame (AudioSystem), so with the manual clock of tests a
// clip of 0.25 s stops playing after 0.25 s of frames, with or without a sound card.
// A source that is disabled or deactivated goes silent and forgets what it played.
// Frame thread only. The first source enabled on an engine without an AudioSystem
// installs a null one (AudioSystem::Ensure).
#pragma once

#include <vector>

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioClipPtr clip;                 // the main clip; none plays nothing
  float volume = 1.0f;               // 0..1
  float pitch = 1.0f;                // playback rate: 2 plays an octave up in half the time; kept in 0.05..4
  bool loop = false;                 // the main clip starts again at its end
  bool mute = false;                 // silent, but time still runs
  AudioBus bus = AudioBus::Effects;  // whose volume setting scales it
  bool playOnEnable = false;         // plays the main clip each time the source becomes enabled and active
  // 0: heard alike everywhere; 1: fully spatial (fades with distance, panned left-right).
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;    // full volume up to here, world units
  float maxDistance = 100.0f;  // silent from here; linear in between

  // Starts the main clip from its beginning, replacing what the main clip played.
  void Play();
  // Starts the main clip after delaySeconds of game time; isPlaying meanwhile.
  void PlayDelayed(float delaySeconds);
  // Plays a clip once over whatever plays, at volume × volumeScale; the main clip is untouched.
  void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
  // Stops the main clip (and a delayed start) and every one-shot.
  void Stop();
  // The main clip plays or waits for its delayed start, or a one-shot still sounds.
  bool isPlaying() const { return main_.active || !oneShots_.empty(); }
  // Seconds into the main clip (at the clip's own rate), 0 when stopped.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  struct Voice {
    AudioClipPtr clip;
    double position = 0.0;  // in clip samples
    double delaySeconds = 0.0;
    float volumeScale = 1.0f;
    bool active = false;
  };
  bool CanPlay(const char* operation) const;

  Voice main_;
  std::vector<Voice> oneShots_;
};

}  // namespace engine

// NullAudioOutput: the headless output. It hears nothing but lets the mixer keep
// time, so sources stop playing after their clip's length as they would with a
// device. With recording on it keeps every mixed sample (tests read the mix).
#pragma once

#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class NullAudioOutput : public AudioOutput {
 public:
  explicit NullAudioOutput(int sampleRate = 44100, bool record = false) : sampleRate_(sampleRate), record_(record) {}

  std::string name() const override { return "null"; }
  int sampleRate() const override { return sampleRate_; }
  bool wantsSamples() const override { return record_; }
  void Submit(const float* interleaved, size_t frames) override {
    if (record_) recorded_.insert(recorded_.end(), interleaved, interleaved + frames * 2);
  }

  // Interleaved stereo samples submitted so far (recording only).
  const std::vector<float>& recorded() const { return recorded_; }
  void ClearRecording() { recorded_.clear(); }

 private:
  int sampleRate_;
  bool record_;
  std::vector<float> recorded_;
};

}  // namespace engine

// AudioClip: a sound as mono float samples at a sample rate. Immutable once made and
// shared read-only by every source that plays it (AudioClipPtr).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // samples are in -1..1; sampleRate in samples per second (> 0).
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }
  size_t sampleCount() const { return samples_.size(); }
  // Seconds the clip lasts at pitch 1.
  float lengthSeconds() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
  // Value between samples by linear interpolation; 0 outside the clip.
  float SampleAt(double position) const;
  // Loudest absolute sample.
  float Peak() const;

 private:
  std::string name_;
  int sampleRate_;
  std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine

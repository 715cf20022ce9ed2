// AudioClip: sample storage and interpolated reads.
#include "engine/audio/AudioClip.h"

#include <cassert>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : 44100), samples_(std::move(samples)) {
  assert(sampleRate > 0);
}

float AudioClip::SampleAt(double position) const {
  if (position < 0.0) return 0.0f;
  const auto index = static_cast<size_t>(position);
  if (index >= samples_.size()) return 0.0f;
  const float next = index + 1 < samples_.size() ? samples_[index + 1] : 0.0f;
  const auto fraction = static_cast<float>(position - static_cast<double>(index));
  return samples_[index] + (next - samples_[index]) * fraction;
}

float AudioClip::Peak() const {
  float peak = 0.0f;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace engine

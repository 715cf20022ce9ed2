// AudioSystem: voice bookkeeping and the per-frame mix.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#ifdef VANTORQ_HAS_SDL_AUDIO
#include "engine/audio/SdlAudioOutput.h"
#endif

namespace engine {

namespace {
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 4.0f;
constexpr float kKnee = 0.8f;

float busVolumes[3] = {1.0f, 1.0f, 1.0f};  // by AudioBus

// Leaves quiet samples exact and bends the loud ones smoothly towards full scale,
// so a burst of shots overlapping does not crackle as hard clipping would.
float SoftLimit(float sample) {
  const float magnitude = std::fabs(sample);
  if (magnitude <= kKnee) return sample;
  const float bent = kKnee + (1.0f - kKnee) * std::tanh((magnitude - kKnee) / (1.0f - kKnee));
  return std::copysign(bent, sample);
}

std::unique_ptr<AudioOutput> OpenOutput(AudioOutputKind kind) {
  if (kind == AudioOutputKind::Device) {
#ifdef VANTORQ_HAS_SDL_AUDIO
    if (auto device = SdlAudioOutput::Open()) return device;
#else
    Log::Warning("audio: built without SDL2, using the null output");
#endif
  }
  return std::make_unique<NullAudioOutput>();
}
}  // namespace

AudioSystem& AudioSystem::Install(Engine& engine, AudioOutputKind kind) {
  if (auto* existing = engine.FindSubsystem<AudioSystem>()) return *existing;
  return engine.AddSubsystem<AudioSystem>(engine, OpenOutput(kind));
}

AudioSystem& AudioSystem::Install(Engine& engine, std::unique_ptr<AudioOutput> output) {
  if (auto* existing = engine.FindSubsystem<AudioSystem>()) return *existing;
  return engine.AddSubsystem<AudioSystem>(engine, std::move(output));
}

float AudioSystem::busVolume(AudioBus bus) { return busVolumes[static_cast<int>(bus)]; }

void AudioSystem::SetBusVolume(AudioBus bus, float volume) {
  busVolumes[static_cast<int>(bus)] = math::Clamp01(std::isfinite(volume) ? volume : 1.0f);
}

float AudioSystem::BusGain(AudioBus bus) {
  const float master = busVolume(AudioBus::Master);
  return bus == AudioBus::Master ? master : master * busVolume(bus);
}

AudioSystem& AudioSystem::Ensure(Engine& engine) { return Install(engine, AudioOutputKind::Null); }

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioOutput> output)
    : engine_(engine), output_(output ? std::move(output) : std::make_unique<NullAudioOutput>()) {
  framesSoFar_ = engine_.time().timeMicroseconds() * output_->sampleRate() / 1000000;
  hookId_ = engine_.AddStageHook(FrameStage::Render, [this] { MixFrame(); });
}

AudioSystem::~AudioSystem() { engine_.RemoveStageHook(hookId_); }

void AudioSystem::Register(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(sources_, source); }

void AudioSystem::SetListener(AudioListener* listener) {
  std::erase(listeners_, listener);
  listeners_.push_back(listener);
}

void AudioSystem::ClearListener(AudioListener* listener) { std::erase(listeners_, listener); }

int AudioSystem::playingVoiceCount() const {
  int count = 0;
  for (const AudioSource* source : sources_) {
    count += (source->main_.active ? 1 : 0) + static_cast<int>(source->oneShots_.size());
  }
  return count;
}

void AudioSystem::MixFrame() {
  // Frames are counted from game time, not summed from frame times, so rounding
  // never drifts: after one second of frames exactly sampleRate frames were mixed.
  const int64_t framesNow = engine_.time().timeMicroseconds() * output_->sampleRate() / 1000000;
  if (engine_.inBackground()) {
    // Paused: no voice moves and nothing is heard; back in the foreground play
    // goes on from where it stopped, the time away skipped rather than mixed.
    framesSoFar_ = framesNow;
    lastPeak_ = 0.0f;
    return;
  }
  const auto frames = static_cast<size_t>(std::max<int64_t>(0, framesNow - framesSoFar_));
  framesSoFar_ = framesNow;
  const bool wantsSamples = output_->wantsSamples();
  if (wantsSamples) mix_.assign(frames * 2, 0.0f);
  for (AudioSource* source : sources_) MixSource(*source, frames, wantsSamples ? mix_.data() : nullptr);
  lastPeak_ = 0.0f;
  if (!wantsSamples) return;
  for (float& sample : mix_) {
    sample = SoftLimit(sample);
    lastPeak_ = std::max(lastPeak_, std::fabs(sample));
  }
  output_->Submit(mix_.data(), frames);
}

void AudioSystem::MixSource(AudioSource& source, size_t frames, float* out) {
  if (!source.isPlaying()) return;
  const Gains gains = SourceGains(source);
  const float pitch = std::clamp(source.pitch, kMinPitch, kMaxPitch);
  const auto stepFor = [&](const AudioSource::Voice& voice) {
    return static_cast<double>(pitch) * voice.clip->sampleRate() / output_->sampleRate();
  };
  if (source.main_.active && !AdvanceVoice(source.main_, stepFor(source.main_), source.loop, frames, gains, out)) {
    source.main_ = AudioSource::Voice{};
  }
  std::erase_if(source.oneShots_, [&](AudioSource::Voice& voice) {
    Gains scaled{gains.left * voice.volumeScale, gains.right * voice.volumeScale};
    return !AdvanceVoice(voice, stepFor(voice), false, frames, scaled, out);
  });
}

AudioSystem::Gains AudioSystem::SourceGains(const AudioSource& source) const {
  const float base = source.mute ? 0.0f : math::Clamp01(source.volume) * AudioListener::volume() * BusGain(source.bus);
  const float blend = math::Clamp01(source.spatialBlend);
  if (blend <= 0.0f || listeners_.empty()) return {base, base};
  const Transform& ears = listeners_.back()->transform();
  const Vector3 offset = source.transform().position() - ears.position();
  const float distance = math::Magnitude(offset);
  const float nearDistance = std::max(0.0f, source.minDistance);
  const float farDistance = std::max(nearDistance + 1e-3f, source.maxDistance);
  const float attenuation = 1.0f - math::Clamp01((distance - nearDistance) / (farDistance - nearDistance));
  // Balance, not constant power: a sound straight ahead is at full volume in both ears.
  const float pan = distance > 1e-4f ? math::Dot(offset / distance, ears.right()) : 0.0f;
  const float left = attenuation * std::min(1.0f, 1.0f - pan);
  const float right = attenuation * std::min(1.0f, 1.0f + pan);
  return {base * math::LerpUnclamped(1.0f, left, blend), base * math::LerpUnclamped(1.0f, right, blend)};
}

bool AudioSystem::AdvanceVoice(AudioSource::Voice& voice, double step, bool loop, size_t frames, Gains gains,
                               float* out) const {
  if (voice.clip == nullptr) return false;
  const double rate = output_->sampleRate();
  size_t first = 0;
  if (voice.delaySeconds > 0.0) {
    const double delayFrames = voice.delaySeconds * rate;
    if (delayFrames >= static_cast<double>(frames)) {
      voice.delaySeconds -= static_cast<double>(frames) / rate;
      return true;
    }
    first = static_cast<size_t>(std::ceil(delayFrames - 1e-9));
    voice.delaySeconds = 0.0;
  }
  const auto length = static_cast<double>(voice.clip->sampleCount());
  if (length <= 0.0) return false;
  if (out == nullptr || (gains.left == 0.0f && gains.right == 0.0f)) {
    voice.position += step * static_cast<double>(frames - first);
  } else {
    for (size_t i = first; i < frames; ++i) {
      if (voice.position >= length) {
        if (!loop) break;
        voice.position = std::fmod(voice.position, length);
      }
      const float sample = voice.clip->SampleAt(voice.position);
      out[2 * i] += sample * gains.left;
      out[2 * i + 1] += sample * gains.right;
      voice.position += step;
    }
  }
  if (voice.position < length) return true;
  if (!loop) return false;
  voice.position = std::fmod(voice.position, length);
  return true;
}

}  // namespace engine

// ClipSynth: small subtractive and additive synthesis. Noise through one-pole
// filters gives cracks, rustle and rumble; damped sines give thumps, rings and bells.
#include "engine/audio/ClipSynth.h"

#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kRate = static_cast<float>(ClipSynth::kSampleRate);

// Our own generator, so clips are the same on every standard library.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

class LowPass {
 public:
  void SetCutoff(float hz) { a_ = 1.0f - std::exp(-kTwoPi * hz / kRate); }
  float Process(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 1.0f;
  float y_ = 0.0f;
};

class HighPass {
 public:
  void SetCutoff(float hz) { low_.SetCutoff(hz); }
  float Process(float x) { return x - low_.Process(x); }

 private:
  LowPass low_;
};

std::vector<float> Silence(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }
float TimeOf(size_t i) { return static_cast<float>(i) / kRate; }
float Decay(float t, float seconds) { return std::exp(-t / seconds); }

// A sine whose frequency glides exponentially from `from` to `to` over `glideSeconds`.
void AddSweep(std::vector<float>& out, float start, float from, float to, float glideSeconds, float decaySeconds,
              float level) {
  float phase = 0.0f;
  for (size_t i = static_cast<size_t>(start * kRate); i < out.size(); ++i) {
    const float t = TimeOf(i) - start;
    const float k = std::min(1.0f, t / glideSeconds);
    phase += kTwoPi * from * std::pow(to / from, k) / kRate;
    out[i] += level * std::sin(phase) * Decay(t, decaySeconds);
  }
}

// Filtered noise with a short attack and an exponential tail.
void AddNoiseBurst(std::vector<float>& out, uint32_t seed, float start, float cutoff, float decaySeconds, float level,
                   float highPass = 0.0f) {
  Noise noise(seed);
  LowPass low;
  low.SetCutoff(cutoff);
  HighPass high;
  high.SetCutoff(std::max(1.0f, highPass));
  for (size_t i = static_cast<size_t>(start * kRate); i < out.size(); ++i) {
    const float t = TimeOf(i) - start;
    const float attack = std::min(1.0f, t / 0.0015f);
    float s = low.Process(noise.Next());
    if (highPass > 0.0f) s = high.Process(s);
    out[i] += level * s * attack * Decay(t, decaySeconds);
  }
}

// A metallic click: a tick of bright noise and a few inharmonic damped partials.
void AddClick(std::vector<float>& out, uint32_t seed, float start, float pitch, float level) {
  AddNoiseBurst(out, seed, start, 9000.0f, 0.004f, level, 1500.0f);
  const float partials[] = {1.0f, 2.76f, 5.4f};
  for (float ratio : partials) AddSweep(out, start, pitch * ratio, pitch * ratio, 1.0f, 0.02f, level * 0.4f / ratio);
}

// A bell-like tone: a few harmonics with slower decay on the low ones.
void AddTone(std::vector<float>& out, float start, float hz, float seconds, float level, float decaySeconds) {
  const size_t begin = static_cast<size_t>(start * kRate);
  const size_t end = std::min(out.size(), begin + static_cast<size_t>(seconds * kRate));
  for (size_t i = begin; i < end; ++i) {
    const float t = TimeOf(i) - start;
    const float attack = std::min(1.0f, t / 0.008f);
    const float release = std::min(1.0f, (TimeOf(end) - TimeOf(i)) / 0.03f);
    const float s = std::sin(kTwoPi * hz * t) +
                    0.35f * std::sin(kTwoPi * 2.0f * hz * t) * Decay(t, decaySeconds * 0.5f) +
                    0.15f * std::sin(kTwoPi * 3.0f * hz * t) * Decay(t, decaySeconds * 0.3f);
    out[i] += level * s * attack * release * Decay(t, decaySeconds);
  }
}

// A two-pole resonator: a formant of a voice.
class Resonator {
 public:
  void Set(float hz, float bandwidthHz) {
    const float r = std::exp(-3.14159265f * bandwidthHz / kRate);
    a1_ = 2.0f * r * std::cos(kTwoPi * hz / kRate);
    a2_ = -r * r;
    gain_ = 1.0f - r;
  }
  float Process(float x) {
    const float y = gain_ * x + a1_ * y1_ + a2_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float a1_ = 0.0f, a2_ = 0.0f, gain_ = 0.0f, y1_ = 0.0f, y2_ = 0.0f;
};

struct Vowel {
  float f1, f2, f3;
};

// A voiced syllable: a buzzing source gliding in pitch, shaped by the formants of
// a vowel that may glide into another.
void AddSyllable(std::vector<float>& out, float start, float seconds, float fromHz, float toHz, Vowel from, Vowel to,
                 uint32_t seed) {
  Noise breath(seed);
  Resonator r1, r2, r3;
  float phase = 0.0f;
  const size_t begin = static_cast<size_t>(start * kRate);
  const size_t end = std::min(out.size(), begin + static_cast<size_t>(seconds * kRate));
  for (size_t i = begin; i < end; ++i) {
    const float k = static_cast<float>(i - begin) / static_cast<float>(end - begin);
    phase += (fromHz + (toHz - fromHz) * k) / kRate;
    phase -= std::floor(phase);
    const float source = 2.0f * phase - 1.0f + 0.15f * breath.Next();
    r1.Set(from.f1 + (to.f1 - from.f1) * k, 90.0f);
    r2.Set(from.f2 + (to.f2 - from.f2) * k, 120.0f);
    r3.Set(from.f3 + (to.f3 - from.f3) * k, 200.0f);
    const float envelope = std::min(1.0f, k / 0.08f) * std::min(1.0f, (1.0f - k) / 0.25f);
    out[i] += envelope * (r1.Process(source) + 0.6f * r2.Process(source) + 0.25f * r3.Process(source));
  }
}

AudioClipPtr Finish(std::string name, std::vector<float> samples, float level) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  if (peak > 0.0f) {
    for (float& s : samples) s *= level / peak;
  }
  // Fade the last 5 ms so no clip ends on a click.
  const size_t fade = std::min(samples.size(), static_cast<size_t>(0.005f * kRate));
  for (size_t i = 0; i < fade; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  return std::make_shared<AudioClip>(std::move(name), ClipSynth::kSampleRate, std::move(samples));
}

struct GunVoice {
  const char* name;
  float seconds, cutoff, decay, thumpHz, thumpDecay, thumpLevel, tailDecay;
};

const GunVoice& VoiceOf(ClipSynth::Gun gun) {
  static const GunVoice voices[] = {
      {"shot.rifle", 0.45f, 3800.0f, 0.055f, 120.0f, 0.07f, 0.8f, 0.16f},
      {"shot.pistol", 0.3f, 5000.0f, 0.035f, 170.0f, 0.05f, 0.6f, 0.09f},
      {"shot.shotgun", 0.7f, 2600.0f, 0.1f, 85.0f, 0.12f, 1.0f, 0.25f},
      {"shot.sniper", 1.1f, 3200.0f, 0.08f, 75.0f, 0.14f, 1.0f, 0.4f},
      {"shot.machinegun", 0.25f, 4200.0f, 0.03f, 140.0f, 0.045f, 0.7f, 0.07f},
  };
  return voices[static_cast<int>(gun)];
}

AudioClipPtr Whoosh(const char* name, float seconds, float fromHz, float toHz, uint32_t seed, float level) {
  std::vector<float> out = Silence(seconds);
  Noise noise(seed);
  LowPass low;
  HighPass high;
  high.SetCutoff(200.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float k = TimeOf(i) / seconds;
    low.SetCutoff(fromHz * std::pow(toHz / fromHz, k));
    const float hump = std::sin(3.14159265f * k);
    out[i] = high.Process(low.Process(noise.Next())) * hump * hump;
  }
  return Finish(name, std::move(out), level);
}

}  // namespace

AudioClipPtr ClipSynth::Shot(Gun gun) {
  if (gun == Gun::Rocket) {
    std::vector<float> out = Whoosh("shot.rocket", 1.2f, 600.0f, 3000.0f, 71, 1.0f)->samples();
    AddNoiseBurst(out, 72, 0.0f, 2000.0f, 0.05f, 1.2f);
    AddSweep(out, 0.0f, 90.0f, 45.0f, 0.2f, 0.15f, 0.8f);
    return Finish("shot.rocket", std::move(out), 0.9f);
  }
  if (gun == Gun::Knife) return Whoosh("shot.knife", 0.28f, 1500.0f, 5000.0f, 81, 0.7f);
  const GunVoice& v = VoiceOf(gun);
  std::vector<float> out = Silence(v.seconds);
  const auto seed = static_cast<uint32_t>(gun) + 11u;
  AddNoiseBurst(out, seed, 0.0f, 9000.0f, 0.006f, 0.9f, 2000.0f);  // the crack
  AddNoiseBurst(out, seed + 1, 0.0f, v.cutoff, v.decay, 1.0f);     // the blast
  AddNoiseBurst(out, seed + 2, 0.0f, 700.0f, v.tailDecay, 0.35f);  // the room's tail
  AddSweep(out, 0.0f, v.thumpHz, v.thumpHz * 0.5f, v.thumpDecay, v.thumpDecay, v.thumpLevel);
  return Finish(v.name, std::move(out), 0.95f);
}

AudioClipPtr ClipSynth::Reload(float lengthSeconds) {
  const float length = std::max(0.4f, lengthSeconds);
  std::vector<float> out = Silence(length);
  AddClick(out, 21, 0.05f * length, 2400.0f, 0.8f);  // magazine out
  AddNoiseBurst(out, 22, 0.08f * length, 1200.0f, 0.08f, 0.25f);
  AddClick(out, 23, 0.5f * length, 1800.0f, 1.0f);   // magazine in
  AddClick(out, 24, 0.78f * length, 2900.0f, 0.9f);  // bolt back
  AddClick(out, 25, 0.86f * length, 2200.0f, 1.0f);  // bolt home
  return Finish("reload", std::move(out), 0.8f);
}

AudioClipPtr ClipSynth::TakeIn() {
  std::vector<float> out = Silence(0.35f);
  AddNoiseBurst(out, 31, 0.0f, 1500.0f, 0.12f, 0.5f, 300.0f);
  AddClick(out, 32, 0.25f, 2600.0f, 1.0f);
  return Finish("takein", std::move(out), 0.7f);
}

AudioClipPtr ClipSynth::Footstep(int variant) {
  const auto v = static_cast<uint32_t>(variant & 7);
  std::vector<float> out = Silence(0.2f);
  AddSweep(out, 0.0f, 85.0f + 7.0f * static_cast<float>(v), 55.0f, 0.05f, 0.03f, 1.0f);
  AddNoiseBurst(out, 41 + v, 0.004f, 2200.0f + 300.0f * static_cast<float>(v), 0.035f, 0.6f, 200.0f);
  return Finish("footstep." + std::to_string(variant), std::move(out), 0.6f);
}

AudioClipPtr ClipSynth::LadderStep(int variant) {
  const auto v = static_cast<float>(variant & 7);
  std::vector<float> out = Silence(0.3f);
  AddNoiseBurst(out, 51 + static_cast<uint32_t>(variant & 7), 0.0f, 6000.0f, 0.01f, 0.5f, 800.0f);
  const float partials[] = {520.0f, 1130.0f, 1790.0f};
  for (float hz : partials) AddSweep(out, 0.0f, hz * (1.0f + 0.03f * v), hz * (1.0f + 0.03f * v), 1.0f, 0.09f, 0.4f);
  return Finish("ladder." + std::to_string(variant), std::move(out), 0.55f);
}

AudioClipPtr ClipSynth::Jump() {
  std::vector<float> out = Silence(0.25f);
  AddNoiseBurst(out, 61, 0.0f, 900.0f, 0.07f, 0.6f, 150.0f);
  AddSweep(out, 0.0f, 110.0f, 70.0f, 0.05f, 0.04f, 0.6f);
  return Finish("jump", std::move(out), 0.55f);
}

AudioClipPtr ClipSynth::Land() {
  std::vector<float> out = Silence(0.3f);
  AddSweep(out, 0.0f, 70.0f, 40.0f, 0.08f, 0.07f, 1.0f);
  AddNoiseBurst(out, 62, 0.0f, 1600.0f, 0.06f, 0.7f, 100.0f);
  return Finish("land", std::move(out), 0.7f);
}

AudioClipPtr ClipSynth::Hit() {
  std::vector<float> out = Silence(0.25f);
  AddSweep(out, 0.0f, 220.0f, 80.0f, 0.08f, 0.06f, 1.0f);
  AddNoiseBurst(out, 63, 0.0f, 1200.0f, 0.04f, 0.8f);
  return Finish("hit", std::move(out), 0.8f);
}

AudioClipPtr ClipSynth::Explosion(int variant) {
  const auto v = static_cast<uint32_t>(variant & 7);
  const float seconds = 2.0f + 0.25f * static_cast<float>(v);
  std::vector<float> out = Silence(seconds);
  Noise noise(91 + v);
  LowPass low;
  LowPass rumble;
  rumble.SetCutoff(120.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(i);
    low.SetCutoff(200.0f + 3800.0f * Decay(t, 0.35f));
    const float n = noise.Next();
    const float attack = std::min(1.0f, t / 0.004f);
    out[i] = attack * (low.Process(n) * Decay(t, 0.45f) + 3.0f * rumble.Process(n) * Decay(t, 0.9f));
  }
  AddSweep(out, 0.0f, 60.0f, 30.0f, 0.5f, 0.4f, 0.8f);
  return Finish("explosion." + std::to_string(variant), std::move(out), 1.0f);
}

AudioClipPtr ClipSynth::WinSting() {
  std::vector<float> out = Silence(1.4f);
  const float notes[] = {523.25f, 659.25f, 783.99f};  // C5 E5 G5, then C6 held
  for (int i = 0; i < 3; ++i) AddTone(out, 0.14f * static_cast<float>(i), notes[i], 0.16f, 0.8f, 0.3f);
  AddTone(out, 0.42f, 1046.5f, 0.95f, 1.0f, 0.6f);
  AddTone(out, 0.42f, 783.99f, 0.95f, 0.5f, 0.6f);
  return Finish("sting.win", std::move(out), 0.8f);
}

AudioClipPtr ClipSynth::LossSting() {
  std::vector<float> out = Silence(1.7f);
  const float notes[] = {392.0f, 311.13f, 261.63f};  // G4 Eb4 C4, then C3 held
  for (int i = 0; i < 3; ++i) AddTone(out, 0.24f * static_cast<float>(i), notes[i], 0.26f, 0.8f, 0.4f);
  AddTone(out, 0.72f, 130.81f, 0.95f, 1.0f, 0.7f);
  AddTone(out, 0.72f, 132.0f, 0.95f, 0.6f, 0.7f);  // a slight detune beats like a sigh
  return Finish("sting.loss", std::move(out), 0.8f);
}

AudioClipPtr ClipSynth::Purchase() {
  std::vector<float> out = Silence(0.16f);
  AddSweep(out, 0.0f, 1200.0f, 1800.0f, 0.08f, 0.06f, 1.0f);
  return Finish("purchase", std::move(out), 0.6f);
}

AudioClipPtr ClipSynth::CashRegister() {
  std::vector<float> out = Silence(0.8f);
  AddClick(out, 95, 0.0f, 1500.0f, 1.0f);
  AddTone(out, 0.06f, 2093.0f, 0.7f, 0.8f, 0.3f);
  AddTone(out, 0.06f, 2637.0f, 0.7f, 0.6f, 0.25f);
  return Finish("cashregister", std::move(out), 0.7f);
}

AudioClipPtr ClipSynth::Reward() {
  std::vector<float> out = Silence(1.2f);
  const float notes[] = {880.0f, 1108.73f, 1318.51f, 1760.0f};
  for (int i = 0; i < 4; ++i) AddTone(out, 0.1f * static_cast<float>(i), notes[i], 1.2f - 0.1f * i, 0.7f, 0.5f);
  return Finish("reward", std::move(out), 0.7f);
}

AudioClipPtr ClipSynth::Taunt(int variant) {
  const Vowel a{800, 1150, 2900}, e{400, 1700, 2600}, o{450, 800, 2830};
  std::vector<float> out = Silence(0.9f);
  const auto seed = static_cast<uint32_t>(variant & 7) + 101u;
  switch (variant & 3) {
    case 0: AddSyllable(out, 0.02f, 0.35f, 190.0f, 140.0f, a, a, seed); break;  // "hah!"
    case 1: AddSyllable(out, 0.02f, 0.4f, 170.0f, 210.0f, e, e, seed); break;   // "hey?"
    case 2:                                                                     // "ho ho"
      AddSyllable(out, 0.02f, 0.22f, 160.0f, 150.0f, o, o, seed);
      AddSyllable(out, 0.32f, 0.3f, 150.0f, 120.0f, o, o, seed + 1);
      break;
    default: AddSyllable(out, 0.02f, 0.55f, 150.0f, 200.0f, e, a, seed); break;  // "yeah!"
  }
  return Finish("taunt." + std::to_string(variant), std::move(out), 0.8f);
}

AudioClipPtr ClipSynth::Click() {
  std::vector<float> out = Silence(0.03f);
  AddClick(out, 99, 0.0f, 3000.0f, 1.0f);
  return Finish("click", std::move(out), 0.5f);
}

AudioClipPtr ClipSynth::HitConfirm() {
  std::vector<float> out = Silence(0.06f);
  AddClick(out, 211, 0.0f, 2200.0f, 1.0f);
  return Finish("hit.confirm", std::move(out), 0.55f);
}

AudioClipPtr ClipSynth::HeadHitConfirm() {
  std::vector<float> out = Silence(0.14f);
  AddClick(out, 212, 0.0f, 3400.0f, 1.0f);
  AddTone(out, 0.0f, 3136.0f, 0.12f, 0.5f, 0.05f);
  AddClick(out, 213, 0.045f, 3400.0f, 0.8f);
  return Finish("hit.confirm.head", std::move(out), 0.6f);
}

AudioClipPtr ClipSynth::KillConfirm() {
  std::vector<float> out = Silence(0.5f);
  AddClick(out, 214, 0.0f, 2600.0f, 0.8f);
  AddTone(out, 0.02f, 1318.51f, 0.18f, 0.8f, 0.12f);  // E6, then A6
  AddTone(out, 0.12f, 1760.0f, 0.36f, 1.0f, 0.18f);
  return Finish("kill.confirm", std::move(out), 0.65f);
}

AudioClipPtr ClipSynth::MenuMusic() {
  constexpr float kBeat = 0.6f;  // 100 beats a minute
  constexpr int kBars = 4;
  std::vector<float> out = Silence(kBeat * 4 * kBars);
  // A minor, F, C, G: one chord a bar, as a soft pad of detuned sines.
  const float chords[kBars][3] = {
      {220.0f, 261.63f, 329.63f}, {174.61f, 220.0f, 261.63f}, {261.63f, 329.63f, 392.0f}, {196.0f, 246.94f, 293.66f}};
  const float bass[kBars] = {110.0f, 87.31f, 130.81f, 98.0f};
  const float barSeconds = kBeat * 4;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = TimeOf(i);
    const int bar = std::min(kBars - 1, static_cast<int>(t / barSeconds));
    const float inBar = t - static_cast<float>(bar) * barSeconds;
    // Each chord swells in and out within its bar, so the loop seam is silent.
    const float swell = std::sin(3.14159265f * inBar / barSeconds);
    float pad = 0.0f;
    for (float hz : chords[bar]) pad += std::sin(kTwoPi * hz * t) + 0.5f * std::sin(kTwoPi * hz * 1.003f * t);
    const float beatPhase = std::fmod(inBar, kBeat) / kBeat;
    const float pulse = std::sin(kTwoPi * bass[bar] * t) * std::exp(-beatPhase * 5.0f);
    out[i] = swell * (0.18f * pad + 0.5f * pulse);
  }
  // Finish's fade-out is kept: the last samples are near silence already.
  return Finish("music.menu", std::move(out), 0.45f);
}

namespace {
using Maker = std::function<AudioClipPtr()>;

const std::map<std::string, Maker, std::less<>>& Makers() {
  static const std::map<std::string, Maker, std::less<>> makers = [] {
    std::map<std::string, Maker, std::less<>> m{
        {"shot.rifle", [] { return ClipSynth::Shot(ClipSynth::Gun::Rifle); }},
        {"shot.pistol", [] { return ClipSynth::Shot(ClipSynth::Gun::Pistol); }},
        {"shot.shotgun", [] { return ClipSynth::Shot(ClipSynth::Gun::Shotgun); }},
        {"shot.sniper", [] { return ClipSynth::Shot(ClipSynth::Gun::Sniper); }},
        {"shot.machinegun", [] { return ClipSynth::Shot(ClipSynth::Gun::MachineGun); }},
        {"shot.rocket", [] { return ClipSynth::Shot(ClipSynth::Gun::Rocket); }},
        {"shot.knife", [] { return ClipSynth::Shot(ClipSynth::Gun::Knife); }},
        {"reload", [] { return ClipSynth::Reload(2.0f); }},
        {"reload.pistol", [] { return ClipSynth::Reload(1.5f); }},
        {"takein", ClipSynth::TakeIn},
        {"jump", ClipSynth::Jump},
        {"land", ClipSynth::Land},
        {"hit", ClipSynth::Hit},
        {"sting.win", ClipSynth::WinSting},
        {"sting.loss", ClipSynth::LossSting},
        {"purchase", ClipSynth::Purchase},
        {"cashregister", ClipSynth::CashRegister},
        {"reward", ClipSynth::Reward},
        {"click", ClipSynth::Click},
        {"hit.confirm", ClipSynth::HitConfirm},
        {"hit.confirm.head", ClipSynth::HeadHitConfirm},
        {"kill.confirm", ClipSynth::KillConfirm},
    };
    for (int i = 0; i < 4; ++i) {
      m["footstep." + std::to_string(i)] = [i] { return ClipSynth::Footstep(i); };
      m["ladder." + std::to_string(i)] = [i] { return ClipSynth::LadderStep(i); };
    }
    for (int i = 0; i < 3; ++i) m["explosion." + std::to_string(i)] = [i] { return ClipSynth::Explosion(i); };
    for (int i = 0; i < 4; ++i) m["taunt." + std::to_string(i)] = [i] { return ClipSynth::Taunt(i); };
    return m;
  }();
  return makers;
}
}  // namespace

AudioClipPtr ClipSynth::Named(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, AudioClipPtr, std::less<>> cache;
  const std::lock_guard lock(mutex);
  if (auto cached = cache.find(name); cached != cache.end()) return cached->second;
  const auto maker = Makers().find(name);
  if (maker == Makers().end()) {
    Log::Error("ClipSynth: no sound named '" + std::string(name) + "'");
    return nullptr;
  }
  AudioClipPtr clip = maker->second();
  cache.emplace(std::string(name), clip);
  return clip;
}

std::vector<std::string_view> ClipSynth::Names() {
  std::vector<std::string_view> names;
  for (const auto& [name, maker] : Makers()) names.push_back(name);
  return names;
}

}  // namespace engine

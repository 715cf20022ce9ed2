// SdlAudioOutput: device opening with the dummy-driver fallback, and the queue bounds.
#include "engine/audio/SdlAudioOutput.h"

#include <SDL.h>

#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Plays mixed stereo floats by queueing them on an SDL device. Open tries the default driver, then
// the dummy one, and builds the object only once a device is open. From then on the object owns
// that device and one reference to SDL's audio subsystem, and its destructor gives both back,
// device first. Submit measures the queue in frames at the obtained rate, which may differ from
// the wanted one.
std::string DriverName() {
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver != nullptr ? driver : "none";
}
}  // namespace

uint32_t SdlAudioOutput::OpenDevice(int wantedSampleRate, int& obtainedRate) {
  SDL_AudioSpec wanted{};
  wanted.freq = wantedSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  SDL_AudioSpec obtained{};
  // Only the rate may differ from the request; SDL converts format and channel count itself. The
  // callback stays null, which SDL_QueueAudio requires.
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device != 0) obtainedRate = obtained.freq;
  return device;
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(int wantedSampleRate) {
  int rate = wantedSampleRate;
  uint32_t device = 0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    device = OpenDevice(wantedSampleRate, rate);
    if (device == 0) {
      Log::Warning(std::string("audio: no device on driver '") + DriverName() + "' (" + SDL_GetError() +
                   "), using the dummy driver");
      // Re-initialises the audio part of SDL on the dummy driver; the subsystem
      // reference taken above stays ours and is released in the destructor.
      if (SDL_AudioInit("dummy") == 0) device = OpenDevice(wantedSampleRate, rate);
    }
    // No object will exist to release the reference, so it is given back here.
    if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    Log::Warning(std::string("audio: SDL audio did not start (") + SDL_GetError() + "), using the dummy driver");
    // Override priority beats an SDL_AUDIODRIVER environment variable, which would otherwise win
    // over the hint.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      device = OpenDevice(wantedSampleRate, rate);
      if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (device == 0) {
    Log::Error(std::string("audio: could not open any audio device: ") + SDL_GetError());
    return nullptr;
  }
  // SDL opens devices paused; without this the queue would never drain.
  SDL_PauseAudioDevice(device, 0);
  Log::Info("audio: device open on driver '" + DriverName() + "' at " + std::to_string(rate) + " Hz");
  return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device, rate, DriverName()));
}

SdlAudioOutput::~SdlAudioOutput() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

size_t SdlAudioOutput::queuedFrames() const { return SDL_GetQueuedAudioSize(device_) / (2 * sizeof(float)); }

void SdlAudioOutput::Submit(const float* interleaved, size_t frames) {
  const auto minFrames = static_cast<size_t>(kMinQueueSeconds * sampleRate_);
  const auto maxFrames = static_cast<size_t>(kMaxQueueSeconds * sampleRate_);
  const size_t queued = queuedFrames();
  // At 44100 Hz the ceiling is 11025 frames: with 10500 queued, a block of 735 is dropped whole.
  if (queued + frames > maxFrames) {
    ++droppedBlocks_;
    return;
  }
  if (frames > 0) SDL_QueueAudio(device_, interleaved, static_cast<uint32_t>(frames * 2 * sizeof(float)));
  // At 44100 Hz the floor is 1764 frames: with 500 queued and 735 added, 529 frames of silence
  // follow the block.
  if (queued + frames < minFrames) {
    const std::vector<float> silence((minFrames - queued - frames) * 2, 0.0f);
    SDL_QueueAudio(device_, silence.data(), static_cast<uint32_t>(silence.size() * sizeof(float)));
  }
}

}  // namespace engine

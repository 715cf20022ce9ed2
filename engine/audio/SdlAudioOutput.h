// SdlAudioOutput: the sound card through an SDL2 audio device.
//
// Samples are queued from the frame thread (no audio callback), so the device only
// ever sees finished blocks. The queue is kept between a small floor (padded with
// silence so a late frame does not click) and a ceiling (blocks are dropped when
// frames run faster than real time, so the delay never grows).
//
// A machine without a sound card makes the default driver fail to open a device;
// the output then falls back to SDL's dummy driver, which consumes samples in real
// time and plays nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace engine {

class SdlAudioOutput : public AudioOutput {
 public:
  // Opens a stereo float device near the wanted rate; none (and an error line) if
  // even the dummy driver fails.
  static std::unique_ptr<SdlAudioOutput> Open(int wantedSampleRate = 44100);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  std::string name() const override { return "sdl:" + driver_; }
  int sampleRate() const override { return sampleRate_; }
  bool wantsSamples() const override { return true; }
  void Submit(const float* interleaved, size_t frames) override;

  // Frames waiting in the device queue.
  size_t queuedFrames() const;
  // Blocks dropped because the queue was over its ceiling.
  int64_t droppedBlocks() const { return droppedBlocks_; }

  static constexpr double kMinQueueSeconds = 0.04;
  static constexpr double kMaxQueueSeconds = 0.25;

 private:
  SdlAudioOutput(uint32_t device, int sampleRate, std::string driver)
      : device_(device), sampleRate_(sampleRate), driver_(std::move(driver)) {}
  static uint32_t OpenDevice(int wantedSampleRate, int& obtainedRate);

  uint32_t device_;
  int sampleRate_;
  std::string driver_;
  int64_t droppedBlocks_ = 0;
};

}  // namespace engine

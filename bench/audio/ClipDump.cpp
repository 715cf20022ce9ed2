// clip_dump DIR: writes every procedural clip as a 16-bit mono WAV file into DIR,
// so the sounds can be listened to and compared outside the game.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/ClipSynth.h"

namespace {

void WriteLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::filesystem::path& path, const engine::AudioClip& clip) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const auto dataBytes = static_cast<uint32_t>(clip.sampleCount() * 2);
  const auto rate = static_cast<uint32_t>(clip.sampleRate());
  out.write("RIFF", 4);
  WriteLittleEndian(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  WriteLittleEndian(out, 16, 4);  // format chunk size
  WriteLittleEndian(out, 1, 2);   // integer samples
  WriteLittleEndian(out, 1, 2);   // mono
  WriteLittleEndian(out, rate, 4);
  WriteLittleEndian(out, rate * 2, 4);  // bytes per second
  WriteLittleEndian(out, 2, 2);         // bytes per frame
  WriteLittleEndian(out, 16, 2);        // bits per sample
  out.write("data", 4);
  WriteLittleEndian(out, dataBytes, 4);
  for (float s : clip.samples()) {
    const auto value = static_cast<int16_t>(std::max(-1.0f, std::min(1.0f, s)) * 32767.0f);
    WriteLittleEndian(out, static_cast<uint16_t>(value), 2);
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: clip_dump DIR\n");
    return 2;
  }
  const std::filesystem::path dir(argv[1]);
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  for (std::string_view name : engine::ClipSynth::Names()) {
    const engine::AudioClipPtr clip = engine::ClipSynth::Named(name);
    const auto path = dir / (std::string(name) + ".wav");
    if (clip == nullptr || !WriteWav(path, *clip)) {
      std::fprintf(stderr, "clip_dump: could not write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s  %.2f s\n", path.c_str(), clip->lengthSeconds());
  }
  return 0;
}

// The game is heard: with SDL's disk audio driver standing in for the sound card,
// the game's window writes what the player would hear to a file. A short fight in
// the window against a bot writes audio that is not silent; a shot that another
// soldier fires on the listener's left is louder in the left channel. The levels
// (RMS of each channel) are printed for the record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "player/PlayerNetwork.h"
#include "rules/Politicians.h"
#include "scenery/MatchTemplates.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FreePort.h"
#include "tests/support/TestSupport.h"
#include "weapons/PlayerWeapons.h"

namespace {

using testing_support::Child;
using testing_support::FreeUdpPort;
using testing_support::UdpPortBound;
using testing_support::WaitUntil;

struct Levels {
  double leftRms = 0.0;
  double rightRms = 0.0;
  float peak = 0.0f;
  size_t frames = 0;
};

// The disk driver's file: interleaved stereo 32-bit floats, as the game opens the device.
Levels ReadLevels(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples;
  float pair[2];
  while (in.read(reinterpret_cast<char*>(pair), sizeof pair)) samples.insert(samples.end(), pair, pair + 2);
  Levels levels;
  levels.frames = samples.size() / 2;
  for (size_t i = 0; i + 1 < samples.size(); i += 2) {
    levels.leftRms += samples[i] * samples[i];
    levels.rightRms += samples[i + 1] * samples[i + 1];
    levels.peak = std::max({levels.peak, std::fabs(samples[i]), std::fabs(samples[i + 1])});
  }
  if (levels.frames > 0) {
    levels.leftRms = std::sqrt(levels.leftRms / static_cast<double>(levels.frames));
    levels.rightRms = std::sqrt(levels.rightRms / static_cast<double>(levels.frames));
  }
  return levels;
}

void Print(const char* what, const Levels& levels) {
  std::printf("%s: %zu frames, RMS left %.4f right %.4f, peak %.3f\n", what, levels.frames, levels.leftRms,
              levels.rightRms, levels.peak);
}

}  // namespace

TEST(WindowAudio, AShortFightInTheWindowWritesAudioThatIsNotSilent) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under xvfb-run";
  testing_support::TempFolder folder{"vantorq-window-audio"};
  const std::filesystem::path config = folder.path() / "server.json";
  std::ofstream(config) << R"({"address": "127.0.0.1", "regions": ["local"], "masterOnlyCalls": ["KillPlayer"]})";
  const int freePort = FreeUdpPort();
  const std::string port = std::to_string(freePort);
  Child server({VANTORQ_SERVER_BINARY, "--config", config.string(), "--port", port, "--max-seconds", "90"},
               folder.path() / "server.log");
  ASSERT_TRUE(WaitUntil(
      server, [&] { return UdpPortBound(freePort); }, 20.0))
      << server.Output();
  const std::string address = "127.0.0.1:" + port;
  Child bot({VANTORQ_CLIENT_BINARY, "--headless", "--server", address, "--room", "Audible", "--mode", "FFA", "--bot",
             "--name", "Opponent", "--seconds", "40"},
            folder.path() / "bot.log",
            {{"VANTORQ_DATA_DIR", (folder.path() / "bot").string()}, {"SDL_AUDIODRIVER", "dummy"}});
  const std::filesystem::path recording = folder.path() / "window.raw";
  Child window({VANTORQ_CLIENT_BINARY, "--window", "--server", address, "--room", "Audible", "--mode", "FFA", "--shoot",
                "--name", "Listener", "--seconds", "12"},
               folder.path() / "window.log",
               {{"VANTORQ_DATA_DIR", (folder.path() / "window").string()},
                {"SDL_AUDIODRIVER", "disk"},
                {"SDL_DISKAUDIOFILE", recording.string()}});
  const int code = window.Wait(60.0);
  EXPECT_EQ(code, 0) << window.Output();
  EXPECT_NE(window.Output().find("audio: device open on driver 'disk'"), std::string::npos) << window.Output();
  const Levels levels = ReadLevels(recording);
  Print("window fight", levels);
  EXPECT_GT(levels.frames, 44100u * 5) << "seconds of audio were written";
  EXPECT_GT(levels.peak, 0.05f) << "something was heard";
  EXPECT_GT(levels.leftRms + levels.rightRms, 0.002) << "and not only a click";
  bot.Stop(20.0);
  server.Stop(20.0);
}

TEST(WindowAudio, AnotherSoldiersShotOnTheLeftIsLouderInTheLeftEar) {
  testing_support::TempFolder folder{"vantorq-pan-audio"};
  const std::filesystem::path recording = folder.path() / "pan.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
  {
    engine::Engine engine;
    engine::AudioSystem& audio = engine::AudioSystem::Install(engine, engine::AudioOutputKind::Device);
    ASSERT_EQ(audio.output().name(), "sdl:disk");
    RegisterMatchTemplates(engine);
    // Another player's soldier, 8 units to the left and a little ahead, shown as a copy is.
    engine::GameObject* other = engine.Instantiate(std::string(kPoliticians.front().templateName), {-8.0f, 0.0f, 3.0f},
                                                   engine::math::kIdentity);
    auto* soldier = other->GetComponent<PlayerNetwork>();
    soldier->firstPersonView->SetActive(false);
    // Our ears, at the origin looking along +z: -x is on the left.
    engine::GameObject* ears = engine.CreateObject("Ears");
    ears->transform().SetPosition({0.0f, 1.6f, 0.0f});
    ears->AddComponent<engine::AudioListener>();
    const PlayerWeapons& weapons = *soldier->playerWeapons;
    for (int i = 0; i < 90; ++i) {
      if (i == 10) weapons.thirdPersonAudioSource->PlayOneShot(engine::ClipSynth::Named("shot.rifle"));
      engine.Frame(1.0 / 60.0);
      // The disk driver takes samples at the pace of a sound card.
      std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
  }
  const Levels levels = ReadLevels(recording);
  Print("shot on the left", levels);
  EXPECT_GT(levels.peak, 0.05f) << "the shot was heard";
  EXPECT_GT(levels.leftRms, 2.0 * levels.rightRms) << "from the left";
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
}

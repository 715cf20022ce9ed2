// Command-line options of the game client.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>

struct ClientOptions {
  bool headless = false;
  int64_t frames = 0;     // 0: no frame bound
  double seconds = 0.0;   // 0: no time bound
  int targetFrameRate = 60;

  void AddTo(CLI::App& app) {
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", seconds, "Stop after this many seconds of real time")->check(CLI::NonNegativeNumber);
    app.add_option("--fps", targetFrameRate, "Target frame rate")->check(CLI::Range(1, 1000));
  }
};

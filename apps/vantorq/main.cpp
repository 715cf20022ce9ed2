// vantorq: the game client. Headless for now: runs the frame loop at the target
// frame rate until stopped (SIGINT/SIGTERM) or until a scripted bound is reached.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>

#include "ClientOptions.h"
#include "HeadlessRun.h"
#include "ScreenshotDemo.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int) { stopSignal = 1; }

}  // namespace

int main(int argc, char** argv) {
  ClientOptions options;
  CLI::App app{"Vantorq game client"};
  options.AddTo(app);
  CLI11_PARSE(app, argc, argv);

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  if (!options.screenshot.empty() && options.server.empty() && !options.window) {
    return vantorq::RunScreenshotDemo(options.screenshot, options.frames > 0 ? static_cast<int>(options.frames) : 10);
  }
  if (!options.headless && !options.window && options.screenshot.empty()) {
    std::fprintf(stderr, "vantorq: choose --headless, --window, or --screenshot FILE.png\n");
    return 2;
  }
  const HeadlessReport report = RunHeadless(options, stopSignal);
  PrintReport(report);
  return report.exitCode;
}

// Headless run: the menu scene and the frame loop, without a window.
#include "HeadlessRun.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "GameScenes.h"

HeadlessReport RunHeadless(const ClientOptions& options, const volatile std::sig_atomic_t& stopSignal) {
  engine::Engine engine;
  HeadlessReport report;
  RegisterGameScenes(engine);
  engine.scenes().LoadScene(0);
  engine.AddStageHook(engine::FrameStage::PhysicsStep, [&] { ++report.physicsSteps; });
  // Signals only raise a flag; the loop notices it between frames.
  engine.AddStageHook(engine::FrameStage::Render, [&] {
    if (stopSignal != 0) {
      report.stoppedBySignal = true;
      engine.RequestStop();
    }
  });

  engine::Log::Info("vantorq: headless run at " + std::to_string(options.targetFrameRate) + " frames per second");
  const auto start = std::chrono::steady_clock::now();
  engine.Run({options.targetFrameRate, options.frames, options.seconds});
  report.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  report.frames = engine.time().frameCount();
  report.gameSeconds = engine.time().timeAsDouble();
  return report;
}

void PrintReport(const HeadlessReport& report) {
  std::printf("vantorq: ran %lld frames and %lld physics steps in %.2f s of game time (%.2f s real, %.1f frames/s)%s\n",
              static_cast<long long>(report.frames), static_cast<long long>(report.physicsSteps), report.gameSeconds,
              report.realSeconds, report.realSeconds > 0 ? report.frames / report.realSeconds : 0.0,
              report.stoppedBySignal ? ", stopped by signal" : "");
}

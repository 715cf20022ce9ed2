// vantorq: the game client. Headless or in a window, it plays or watches a match
// on a room server until stopped (SIGINT/SIGTERM) or until a scripted bound is reached.
#include <csignal>

#include "ClientOptions.h"
#include "HeadlessRun.h"
#include "engine/prefs/Prefs.h"
#include "profile/PrefsFile.h"
#include "profile/VolumePrefs.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int) { stopSignal = 1; }

}  // namespace

int main(int argc, char** argv) {
  ClientOptions options;
  if (const std::optional<int> exitCode = ParseClientOptions(argc, argv, options)) return *exitCode;

  engine::Prefs::OpenGlobal(engine::Prefs::DefaultFolder(), kPrefsFileName);
  ApplyVolumePrefs();
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  const HeadlessReport report = RunHeadless(options, stopSignal);
  PrintReport(report);
  return report.exitCode;
}

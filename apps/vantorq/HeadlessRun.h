// The headless frame loop of the client and what it reports when it ends.
#pragma once

#include <csignal>
#include <cstdint>

#include "ClientOptions.h"

struct HeadlessReport {
  int64_t frames = 0;
  int64_t physicsSteps = 0;
  double gameSeconds = 0.0;
  double realSeconds = 0.0;
  bool stoppedBySignal = false;
  int exitCode = 0;  // non-zero when the headless player failed
};

// Runs frames until a bound of the options is reached or stopSignal turns non-zero.
HeadlessReport RunHeadless(const ClientOptions& options, const volatile std::sig_atomic_t& stopSignal);
void PrintReport(const HeadlessReport& report);

// The device's clock as profile dates: now in UTC or local time, and a UTC date
// turned into the device's local time (its time zone at that moment).
#pragma once

#include <cstdint>

#include "profile/DateTime.h"

class DeviceClock {
 public:
  static int64_t UnixSecondsNow();
  static DateTime UtcNow();
  static DateTime LocalNow();
  // Unix seconds as the device's local date and time.
  static DateTime LocalFromUnixSeconds(int64_t seconds);
};

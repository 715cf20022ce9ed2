// Device time through the C library's time-zone rules.
#include "profile/DeviceClock.h"

#include <chrono>
#include <ctime>

int64_t DeviceClock::UnixSecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

DateTime DeviceClock::UtcNow() { return DateTime::FromUnixSeconds(UnixSecondsNow()); }

DateTime DeviceClock::LocalNow() { return LocalFromUnixSeconds(UnixSecondsNow()); }

DateTime DeviceClock::LocalFromUnixSeconds(int64_t seconds) {
  // time_t is 64 bits here, so dates past 2038 convert like any other.
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return DateTime::FromUnixSeconds(seconds);
  return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                             local.tm_sec);
}

// The lobby's time request (GetServerTime): asks the time service for the Unix
// time and sets the profile's dateNow from the answer, falling back to the
// device clock in UTC when the service cannot be reached or says no. The answer
// arrives later on the frame thread; nothing waits for it.
#pragma once

#include <cstdint>
#include <string>

#include "profile/DateTime.h"
#include "services/client/HttpResult.h"

namespace services {
class HttpsWorker;
}

class ServerTime {
 public:
  // Sends the request; the completion writes GameController::dateNow and logs.
  static void GetServerTime(services::HttpsWorker& worker);

  // What an answer means: the date and the line to log (empty: nothing logged).
  struct Outcome {
    DateTime dateNow;
    std::string logLine;
  };
  // deviceUnixSeconds: the device clock, for the fallback. "time" is read as a
  // 64-bit integer, so answers past January 2038 read correctly.
  static Outcome FromAnswer(const services::HttpResult& result, int64_t deviceUnixSeconds);
};

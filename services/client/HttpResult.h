// The outcome of one HTTPS request: whether an answer came, its code and body.
#pragma once

#include <string>

namespace services {

struct HttpResult {
  bool transferred = false;  // an HTTP answer arrived (of any code)
  int statusCode = 0;
  std::string body;
  std::string error;      // why nothing arrived: connection refused, timeout, certificate
  bool timedOut = false;  // nothing arrived in time
};

}  // namespace services

// One HTTPS request of the game to vantorq-services.
#pragma once

#include <string>

namespace services {

struct HttpRequest {
  std::string method = "GET";  // "GET" or "POST"
  std::string path;
  std::string body;         // JSON, POST only
  std::string bearerToken;  // empty: none sent
};

}  // namespace services

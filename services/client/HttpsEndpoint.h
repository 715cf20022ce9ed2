// Where the game reaches vantorq-services, and how long it waits.
#pragma once

#include <string>

namespace services {

struct HttpsEndpoint {
  std::string host = "127.0.0.1";
  int port = 8443;
  // The certificate to trust, as the only authority (the services' own
  // self-signed one, or an operator's CA). Empty: the system's authorities.
  std::string caCertificateFile;
  int connectTimeoutMs = 3000;
  int readTimeoutMs = 8000;

  // "host:port" -> endpoint; false for text of another form.
  static bool Parse(const std::string& hostPort, HttpsEndpoint& endpoint);
};

}  // namespace services

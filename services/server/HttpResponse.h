// One answer a route's handler fills in; the HTTP layer frames and sends it.
#pragma once

#include <string>

namespace services {

struct HttpResponse {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";

  void SetContent(std::string content, std::string type = "application/json") {
    body = std::move(content);
    contentType = std::move(type);
  }
};

}  // namespace services

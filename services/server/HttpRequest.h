// One request as the HTTP layer hands it to a route's handler.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

struct HttpRequest {
  std::string method;                        // "GET", "POST", ...
  std::string path;                          // the target up to '?', as sent (not percent-decoded)
  std::map<std::string, std::string> query;  // the parameters after '?', decoded
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string remoteAddress;
  // The route's match: [0] the whole path, [1]... its groups.
  std::vector<std::string> matches;

  // The first header of that name (compared without case), or "".
  std::string Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
      if (std::equal(key.begin(), key.end(), name.begin(), name.end(),
                     [](char a, char b) { return ToLower(a) == ToLower(b); }))
        return value;
    }
    return {};
  }
  bool HasQuery(const std::string& name) const { return query.contains(name); }
  std::string Query(const std::string& name) const {
    const auto it = query.find(name);
    return it == query.end() ? std::string() : it->second;
  }

 private:
  static char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
};

}  // namespace services

// Raw calls of the services' HTTP API for tests: answers as status code and JSON.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

namespace testing_support {

struct ApiAnswer {
  int code = 0;  // 0: no answer arrived
  nlohmann::json body;
  std::string status() const { return body.is_object() ? body.value("status", std::string()) : std::string(); }
};

inline ApiAnswer ToAnswer(const httplib::Result& result) {
  if (!result) return {};
  return {result->status, nlohmann::json::parse(result->body, nullptr, false)};
}

inline httplib::Headers Bearer(const std::string& token) {
  return token.empty() ? httplib::Headers{} : httplib::Headers{{"Authorization", "Bearer " + token}};
}

inline ApiAnswer Get(httplib::SSLClient& client, const std::string& path, const std::string& token = "") {
  return ToAnswer(client.Get(path.c_str(), Bearer(token)));
}

inline ApiAnswer Post(httplib::SSLClient& client, const std::string& path, const std::string& body,
                      const std::string& token = "") {
  return ToAnswer(client.Post(path.c_str(), Bearer(token), body, "application/json"));
}

struct SignedIn {
  int64_t playerId = 0;
  std::string token;
};

inline SignedIn SignIn(httplib::SSLClient& client, const std::string& deviceKey, const std::string& name = "") {
  const ApiAnswer answer =
      Post(client, "/api/v1/signin", nlohmann::json{{"deviceKey", deviceKey}, {"playerName", name}}.dump());
  if (answer.status() != "Success") return {};
  return {answer.body["playerId"].get<int64_t>(), answer.body["token"].get<std::string>()};
}

}  // namespace testing_support

// A request or answer body read as one JSON object under the input limits, with
// typed readers of its members. Nothing here throws: a body that does not read
// gives none and an error text for the log and the answer.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace services {

class JsonBody {
 public:
  // Reads body as a JSON object no larger than limits::kMaxBodyBytes and no deeper
  // than limits::kMaxJsonDepth; none (with error) for anything else.
  static std::optional<JsonBody> Parse(std::string_view body, std::string& error);

  // A string member of at most maxLength bytes of printable text; none when it is
  // missing, of another type or too long (error says which).
  std::optional<std::string> String(const char* key, size_t maxLength, std::string& error) const;
  // An integer member within [min, max]; none when missing, not an integer or out of range.
  std::optional<int64_t> Integer(const char* key, int64_t min, int64_t max, std::string& error) const;
  std::optional<bool> Boolean(const char* key, std::string& error) const;
  bool Has(const char* key) const { return json_.contains(key); }
  const nlohmann::json& json() const { return json_; }

 private:
  explicit JsonBody(nlohmann::json json) : json_(std::move(json)) {}
  nlohmann::json json_;
};

}  // namespace services

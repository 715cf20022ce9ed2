// JSON bodies under the input limits.
#include "services/protocol/JsonBody.h"

#include <set>
#include <vector>

#include "services/protocol/InputLimits.h"

namespace services {

std::optional<JsonBody> JsonBody::Parse(std::string_view body, std::string& error) {
  if (body.size() > limits::kMaxBodyBytes) {
    error = "body too large";
    return std::nullopt;
  }
  // The parser callback sees every nesting step, so a deeply nested body is
  // refused before it costs memory or stack. It also sees every key: a repeated
  // one is refused, since two readers could take different copies of it.
  bool tooDeep = false;
  bool repeatedKey = false;
  std::vector<std::set<std::string>> keysOfOpenObjects;
  auto guard = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (depth > limits::kMaxJsonDepth) tooDeep = true;
    if (event == Event::object_start) keysOfOpenObjects.emplace_back();
    if (event == Event::object_end && !keysOfOpenObjects.empty()) keysOfOpenObjects.pop_back();
    if (event == Event::key && !keysOfOpenObjects.empty() &&
        !keysOfOpenObjects.back().insert(parsed.get<std::string>()).second)
      repeatedKey = true;
    return !tooDeep && !repeatedKey;
  };
  nlohmann::json parsed = nlohmann::json::parse(body.begin(), body.end(), guard, /*allow_exceptions=*/false);
  if (tooDeep) {
    error = "body nested too deeply";
    return std::nullopt;
  }
  if (repeatedKey) {
    error = "body repeats a key";
    return std::nullopt;
  }
  if (parsed.is_discarded() || !parsed.is_object()) {
    error = "body is not a JSON object";
    return std::nullopt;
  }
  return JsonBody(std::move(parsed));
}

std::optional<std::string> JsonBody::String(const char* key, size_t maxLength, std::string& error) const {
  const auto it = json_.find(key);
  if (it == json_.end() || !it->is_string()) {
    error = std::string("missing text member \"") + key + "\"";
    return std::nullopt;
  }
  const auto& text = it->get_ref<const std::string&>();
  if (!limits::IsValidText(text, maxLength)) {
    error = std::string("member \"") + key + "\" too long or not printable";
    return std::nullopt;
  }
  return text;
}

std::optional<int64_t> JsonBody::Integer(const char* key, int64_t min, int64_t max, std::string& error) const {
  const auto it = json_.find(key);
  if (it == json_.end() || !(it->is_number_integer() || it->is_number_unsigned())) {
    error = std::string("missing integer member \"") + key + "\"";
    return std::nullopt;
  }
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
    error = std::string("member \"") + key + "\" out of range";
    return std::nullopt;
  }
  const int64_t value = it->get<int64_t>();
  if (value < min || value > max) {
    error = std::string("member \"") + key + "\" out of range";
    return std::nullopt;
  }
  return value;
}

std::optional<bool> JsonBody::Boolean(const char* key, std::string& error) const {
  const auto it = json_.find(key);
  if (it == json_.end() || !it->is_boolean()) {
    error = std::string("missing boolean member \"") + key + "\"";
    return std::nullopt;
  }
  return it->get<bool>();
}

}  // namespace services

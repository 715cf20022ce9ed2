// Sign-in bodies.
#include "services/protocol/SignInRequest.h"

#include "services/protocol/InputLimits.h"
#include "services/protocol/JsonBody.h"

namespace services {

std::string SignInRequest::Encode() const {
  return nlohmann::json{{"deviceKey", deviceKey}, {"playerName", playerName}}.dump();
}

std::optional<SignInRequest> SignInRequest::Decode(std::string_view body, std::string& error) {
  const std::optional<JsonBody> json = JsonBody::Parse(body, error);
  if (!json) return std::nullopt;
  SignInRequest request;
  const auto key = json->String("deviceKey", limits::kMaxDeviceKeyLength, error);
  if (!key) return std::nullopt;
  if (!limits::IsValidDeviceKey(*key)) {
    error = "device key of the wrong form";
    return std::nullopt;
  }
  request.deviceKey = *key;
  if (json->Has("playerName")) {
    const auto name = json->String("playerName", limits::kMaxPlayerNameLength, error);
    if (!name) return std::nullopt;
    request.playerName = *name;
  }
  return request;
}

}  // namespace services

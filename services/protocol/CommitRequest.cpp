// Saved-game commit bodies.
#include "services/protocol/CommitRequest.h"

#include "services/protocol/Base64.h"
#include "services/protocol/InputLimits.h"
#include "services/protocol/JsonBody.h"

namespace services {

std::string CommitRequest::Encode() const {
  nlohmann::json body{{"baseVersion", baseVersion},
                      {"description", description},
                      {"playedTimeSeconds", playedTimeSeconds},
                      {"data", EncodeBase64(data)}};
  if (replacesDamaged) body["replacesDamaged"] = true;
  return body.dump();
}

std::optional<CommitRequest> CommitRequest::Decode(std::string_view body, std::string& error) {
  const std::optional<JsonBody> json = JsonBody::Parse(body, error);
  if (!json) return std::nullopt;
  CommitRequest request;
  const auto base = json->Integer("baseVersion", 0, INT64_MAX, error);
  const auto description = base ? json->String("description", limits::kMaxDescriptionLength, error) : std::nullopt;
  const auto played =
      description ? json->Integer("playedTimeSeconds", 0, limits::kMaxPlayedTimeSeconds, error) : std::nullopt;
  const auto encoded = played ? json->String("data", 4 * (limits::kMaxSavedGameBytes / 3 + 1), error) : std::nullopt;
  if (!encoded) return std::nullopt;
  std::optional<std::string> data = DecodeBase64(*encoded);
  if (!data || data->size() > limits::kMaxSavedGameBytes) {
    error = "member \"data\" is not base64 of at most " + std::to_string(limits::kMaxSavedGameBytes) + " bytes";
    return std::nullopt;
  }
  if (json->Has("replacesDamaged")) {
    const std::optional<bool> replaces = json->Boolean("replacesDamaged", error);
    if (!replaces) return std::nullopt;
    request.replacesDamaged = *replaces;
  }
  request.baseVersion = *base;
  request.description = *description;
  request.playedTimeSeconds = *played;
  request.data = std::move(*data);
  return request;
}

}  // namespace services

// Feeds arbitrary bytes to every request and answer decoder of the services:
// none may crash, hang, read out of bounds or accept what breaks a limit.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/protocol/AchievementRequest.h"
#include "services/protocol/Base64.h"
#include "services/protocol/CommitRequest.h"
#include "services/protocol/HouseAdOffer.h"
#include "services/protocol/InputLimits.h"
#include "services/protocol/JsonBody.h"
#include "services/protocol/ScoreRequest.h"
#include "services/protocol/SignInRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto signIn = services::SignInRequest::Decode(body, error)) {
    if (!services::limits::IsValidDeviceKey(signIn->deviceKey)) __builtin_trap();
  }
  if (auto commit = services::CommitRequest::Decode(body, error)) {
    if (commit->data.size() > services::limits::kMaxSavedGameBytes || commit->baseVersion < 0) __builtin_trap();
    // What was accepted encodes and decodes to the same request.
    auto again = services::CommitRequest::Decode(commit->Encode(), error);
    if (!again || again->data != commit->data) __builtin_trap();
  }
  services::AchievementRequest::Decode(body, error);
  if (auto score = services::ScoreRequest::Decode(body, error)) {
    if (score->score < 0 || score->score > services::limits::kMaxScore) __builtin_trap();
  }
  services::HouseAdOffer::FromJson(body, error);
  if (auto decoded = services::DecodeBase64(body)) {
    if (services::EncodeBase64(*decoded) != body) __builtin_trap();
  }
  return 0;
}

// Standard base64 (with padding) for the bytes of saved games inside JSON.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

std::string EncodeBase64(std::string_view bytes);
// None for text that is not well-formed padded base64.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace services

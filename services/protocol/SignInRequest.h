// Body of a device sign-in: the device's own random key and the name to show.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

struct SignInRequest {
  std::string deviceKey;   // limits::IsValidDeviceKey; the device keeps it secret
  std::string playerName;  // printable, at most limits::kMaxPlayerNameLength bytes; may be empty

  std::string Encode() const;
  static std::optional<SignInRequest> Decode(std::string_view body, std::string& error);
};

}  // namespace services

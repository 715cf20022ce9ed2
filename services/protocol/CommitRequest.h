// Body of a saved-game commit: the version it was opened at, the metadata change
// (description and play time) and the new contents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace services {

struct CommitRequest {
  int64_t baseVersion = 0;        // the version the client opened; 0 for a game that had none
  std::string description;        // at most limits::kMaxDescriptionLength bytes
  int64_t playedTimeSeconds = 0;  // the conflict policy keeps the longest
  std::string data;               // raw bytes; base64 on the wire
  // The client could not read the stored copy and replaces it with its own
  // profile: the stored copy goes to the archive. Optional on the wire (false).
  bool replacesDamaged = false;

  std::string Encode() const;
  static std::optional<CommitRequest> Decode(std::string_view body, std::string& error);
};

}  // namespace services

// The certificate of a deployment that names none: an EC P-256 key and a
// self-signed leaf certificate (not an authority, 825 days) for localhost,
// 127.0.0.1 and the listening address, generated at the first start and kept
// next to the database. Clients pin it: that file is their only trust anchor.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace services {

struct SelfSignedCertificate {
  static constexpr const char* kCertificateName = "services-cert.pem";
  static constexpr const char* kPrivateKeyName = "services-key.pem";

  // Leaves an existing pair alone unless its certificate is an authority or
  // ends within 30 days (renewed is set then); otherwise writes a new one (the
  // key readable by its owner only). False, with error, when it cannot.
  static bool Ensure(const std::filesystem::path& certificateFile, const std::filesystem::path& privateKeyFile,
                     const std::vector<std::string>& hostNames, std::string& error, bool& renewed);
};

}  // namespace services

// The house advertisements served from the ads folder (one JSON offer per file),
// handed out in turn per kind. Thread-safe.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "services/protocol/HouseAdOffer.h"

namespace services {

class AdCatalog {
 public:
  // Reads every *.json of the folder; a file that does not read is logged and skipped.
  void Load(const std::filesystem::path& folder);
  // The next offer of a kind, none when the catalogue has none of it.
  std::optional<HouseAdOffer> Next(const std::string& kind);
  size_t size() const { return offers_.size(); }

 private:
  std::vector<HouseAdOffer> offers_;
  std::atomic<size_t> turn_{0};
};

}  // namespace services

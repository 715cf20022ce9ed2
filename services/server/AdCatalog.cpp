// Loading and rotating the house advertisements.
#include "services/server/AdCatalog.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace services {

void AdCatalog::Load(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (error) engine::Log::Warning("vantorq-services: no ads folder " + folder.string() + ": " + error.message());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    if (auto offer = HouseAdOffer::FromJson(text.str(), why)) {
      offers_.push_back(std::move(*offer));
    } else {
      engine::Log::Warning("vantorq-services: skipped ad " + file.string() + ": " + why);
    }
  }
}

std::optional<HouseAdOffer> AdCatalog::Next(const std::string& kind) {
  std::vector<const HouseAdOffer*> ofKind;
  for (const auto& offer : offers_) {
    if (offer.kind == kind) ofKind.push_back(&offer);
  }
  if (ofKind.empty()) return std::nullopt;
  return *ofKind[turn_++ % ofKind.size()];
}

}  // namespace services

// What the profile needs of the advertising service: loading an advertisement
// for a unit identifier. The completion runs later on the frame thread with the
// ad, or with none and an error text.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "profile/HouseAd.h"

class AdService {
 public:
  using LoadDone = std::function<void(std::shared_ptr<HouseAd> ad, std::optional<std::string> error)>;
  virtual ~AdService() = default;
  virtual void Load(const std::string& unitId, LoadDone done) = 0;
};

// One house advertisement as the service offers it: what the full-screen panel
// shows, how long it runs, and for the rewarded kind the reward it grants when
// watched to the end.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

struct HouseAdOffer {
  std::string id;    // limits::IsValidName
  std::string kind;  // "interstitial" or "rewarded"
  std::string headline;
  std::string body;
  std::string colour = "#203050";  // panel background, "#rrggbb"
  float seconds = 5.0f;            // the rewarded kind pays only after this long on screen
  std::string rewardType;          // rewarded kind only, e.g. "Cash"
  int rewardAmount = 0;

  std::string ToJson() const;
  // None (with error) for an offer that breaks a limit or misses a member.
  static std::optional<HouseAdOffer> FromJson(std::string_view json, std::string& error);
};

}  // namespace services

// House advertisement offers, read and written as JSON.
#include "services/protocol/HouseAdOffer.h"

#include "services/protocol/InputLimits.h"
#include "services/protocol/JsonBody.h"

namespace services {

namespace {
bool IsColour(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (char c : text.substr(1)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}
}  // namespace

std::string HouseAdOffer::ToJson() const {
  nlohmann::json json{
      {"id", id},         {"kind", kind},       {"headline", headline},     {"body", body},
      {"colour", colour}, {"seconds", seconds}, {"rewardType", rewardType}, {"rewardAmount", rewardAmount}};
  return json.dump();
}

std::optional<HouseAdOffer> HouseAdOffer::FromJson(std::string_view json, std::string& error) {
  const std::optional<JsonBody> body = JsonBody::Parse(json, error);
  if (!body) return std::nullopt;
  HouseAdOffer offer;
  const auto id = body->String("id", limits::kMaxNameLength, error);
  const auto kind = id ? body->String("kind", 16, error) : std::nullopt;
  const auto headline = kind ? body->String("headline", 120, error) : std::nullopt;
  const auto text = headline ? body->String("body", 400, error) : std::nullopt;
  if (!text) return std::nullopt;
  if (!limits::IsValidName(*id) || (*kind != "interstitial" && *kind != "rewarded")) {
    error = "bad id or kind";
    return std::nullopt;
  }
  offer.id = *id;
  offer.kind = *kind;
  offer.headline = *headline;
  offer.body = *text;
  if (body->Has("colour")) {
    const auto colour = body->String("colour", 7, error);
    if (!colour || !IsColour(*colour)) {
      error = "bad colour";
      return std::nullopt;
    }
    offer.colour = *colour;
  }
  const auto seconds = body->json().find("seconds");
  if (seconds != body->json().end()) {
    if (!seconds->is_number() || seconds->get<double>() < 0.5 || seconds->get<double>() > 60.0) {
      error = "seconds out of range";
      return std::nullopt;
    }
    offer.seconds = seconds->get<float>();
  }
  if (offer.kind == "rewarded") {
    const auto type = body->String("rewardType", 32, error);
    const auto amount = type ? body->Integer("rewardAmount", 1, 1'000'000, error) : std::nullopt;
    if (!amount) return std::nullopt;
    offer.rewardType = *type;
    offer.rewardAmount = static_cast<int>(*amount);
  }
  return offer;
}

}  // namespace services

// Loading house advertisements.
#include "profile/HouseAdService.h"

#include "services/client/ServiceAnswer.h"
#include "services/protocol/ApiPaths.h"
#include "services/protocol/InputLimits.h"

void HouseAdService::Load(const std::string& unitId, LoadDone done) {
  if (!services::limits::IsValidName(unitId)) {
    done(nullptr, "bad ad unit identifier");
    return;
  }
  worker_.Send({"GET", services::paths::Ad(unitId), "", ""}, [this, done](const services::HttpResult& result) {
    const services::ServiceAnswer answer = services::ServiceAnswer::From(result);
    if (!answer.ok()) {
      done(nullptr, answer.error.empty() ? std::string(ToString(answer.status)) : answer.error);
      return;
    }
    const auto adJson = answer.body.find("ad");
    std::string why = "the answer holds no ad";
    std::optional<services::HouseAdOffer> offer =
        adJson != answer.body.end() ? services::HouseAdOffer::FromJson(adJson->dump(), why) : std::nullopt;
    if (!offer) {
      done(nullptr, "unreadable ad: " + why);
      return;
    }
    auto report = [this, id = offer->id](const std::string& event) {
      worker_.Send({"POST", services::paths::AdEvent(id), "{\"event\":\"" + event + "\"}", ""}, nullptr);
    };
    done(std::make_shared<HouseAd>(std::move(*offer), answer.Text("responseInfo"), present, report), std::nullopt);
  });
}

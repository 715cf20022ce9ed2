// The advertising service on vantorq-services' house ads: an offer per unit,
// shown by the presenter (the full-screen panel); events go back to the service
// for its log. Frame thread; completions through the HttpsWorker's delivery.
#pragma once

#include "profile/AdService.h"
#include "services/client/HttpsWorker.h"

class HouseAdService : public AdService {
 public:
  explicit HouseAdService(services::HttpsWorker& worker) : worker_(worker) {}
  void Load(const std::string& unitId, LoadDone done) override;

  HouseAd::Presenter present;

 private:
  services::HttpsWorker& worker_;
};

// Kill feed lines and the damage-direction indicator.
#include "engine/core/Engine.h"
#include "match/MatchKeys.h"
#include "match/RoomController.h"
#include "net/client/NetView.h"
#include "settings/GameSettings.h"

namespace {

const engine::Color& ColorOfReference(int colorRef) {
  if (colorRef == 1) return GameSettings::teamAColor;
  if (colorRef == 2) return GameSettings::teamBColor;
  return GameSettings::HUDColor;
}

}  // namespace

void RoomController::PostActivityRemote(const std::string& leftText, const std::string& middleText,
                                        const std::string& rightText, int leftColorRef, int rightColorRef) {
  actionReports.push_back(
      {leftText, middleText, rightText, ColorOfReference(leftColorRef), ColorOfReference(rightColorRef), 15.0f});
  if (static_cast<int>(actionReports.size()) > GameSettings::actionReportsLimit) {
    actionReports.erase(actionReports.begin());
  }
  ++actionReportsPosted;
  GameSettings::updateActionReports = true;
}

void RoomController::AgeActionReports(float stepSeconds) {
  for (auto it = actionReports.begin(); it != actionReports.end();) {
    if (it->timer > 0.0f) {
      it->timer -= stepSeconds;
      ++it;
    } else {
      it = actionReports.erase(it);
      GameSettings::updateActionReports = true;
    }
  }
}

void RoomController::DoHitDetector(int direction) {
  switch (direction) {
    case 1: hitTopFade = 1.0f; break;
    case 2: hitBottomFade = 1.0f; break;
    case 3: hitLeftFade = 1.0f; break;
    case 4: hitRightFade = 1.0f; break;
    default: hitTopFade = hitBottomFade = hitLeftFade = hitRightFade = 1.0f; break;
  }
  redScreenFade = 1.0f;
  if (!doingHitDetector) StartRoutine("hitDetector", FadeHitIndicator());
}

engine::Routine RoomController::FadeHitIndicator() {
  doingHitDetector = true;
  while (redScreenFade > 0.01f) {
    const float keep = 1.0f - engine::math::Clamp01(5.0f * time().deltaTime());
    for (float* fade : {&redScreenFade, &hitTopFade, &hitBottomFade, &hitLeftFade, &hitRightFade}) *fade *= keep;
    co_await engine::NextFrame();
  }
  redScreenFade = hitTopFade = hitBottomFade = hitLeftFade = hitRightFade = 0.0f;
  doingHitDetector = false;
}

void RoomController::ReportKill(const std::string& killedName, const std::string& weaponName, int killedTeam) {
  net::NetView* view = netView();
  if (view == nullptr) return;
  view->RPC(keys::kPostActivityRemote, net::CallTarget::All, LocalName(), weaponName, killedName,
            static_cast<int32_t>(ourTeam), static_cast<int32_t>(killedTeam));
}

// Kill feed lines and the damage-direction indicator. The feed's rules are
// KillFeed's; this file keeps the controller's list and the fade routine.
#include "engine/core/Engine.h"
#include "match/RoomController.h"
#include "net/client/NetView.h"
#include "rules/GameSettings.h"
#include "rules/KillFeed.h"
#include "rules/MatchKeys.h"

void RoomController::PostActivityRemote(const std::string& leftText, const std::string& middleText,
                                        const std::string& rightText, int leftColorRef, int rightColorRef) {
  KillFeed::Append(actionReports, KillFeed::MakeLine(leftText, middleText, rightText, leftColorRef, rightColorRef),
                   GameSettings::actionReportsLimit);
  ++actionReportsPosted;
  GameSettings::updateActionReports = true;
}

void RoomController::AgeActionReports(float stepSeconds) {
  if (KillFeed::Age(actionReports, stepSeconds)) GameSettings::updateActionReports = true;
}

void RoomController::DoHitDetector(HitDirection direction) {
  switch (direction) {
    case HitDirection::Front: hitTopFade = 1.0f; break;
    case HitDirection::Back: hitBottomFade = 1.0f; break;
    case HitDirection::Left: hitLeftFade = 1.0f; break;
    case HitDirection::Right: hitRightFade = 1.0f; break;
    case HitDirection::Undetermined:
    case HitDirection::Fall: hitTopFade = hitBottomFade = hitLeftFade = hitRightFade = 1.0f; break;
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

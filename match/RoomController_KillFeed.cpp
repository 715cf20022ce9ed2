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
  KillFeed::Append(hud_.actionReports, KillFeed::MakeLine(leftText, middleText, rightText, leftColorRef, rightColorRef),
                   GameSettings::actionReportsLimit);
  ++hud_.actionReportsPosted;
  GameSettings::updateActionReports = true;
}

void RoomController::AgeActionReports(float stepSeconds) {
  if (KillFeed::Age(hud_.actionReports, stepSeconds)) GameSettings::updateActionReports = true;
}

void RoomController::DoHitDetector(HitDirection direction) {
  switch (direction) {
    case HitDirection::Front: hud_.hitTopFade = 1.0f; break;
    case HitDirection::Back: hud_.hitBottomFade = 1.0f; break;
    case HitDirection::Left: hud_.hitLeftFade = 1.0f; break;
    case HitDirection::Right: hud_.hitRightFade = 1.0f; break;
    case HitDirection::Undetermined:
    case HitDirection::Fall: hud_.hitTopFade = hud_.hitBottomFade = hud_.hitLeftFade = hud_.hitRightFade = 1.0f; break;
  }
  hud_.redScreenFade = 1.0f;
  if (!hud_.doingHitDetector) StartRoutine("hitDetector", FadeHitIndicator());
}

engine::Routine RoomController::FadeHitIndicator() {
  hud_.doingHitDetector = true;
  while (hud_.redScreenFade > 0.01f) {
    const float keep = 1.0f - engine::math::Clamp01(5.0f * time().deltaTime());
    for (float* fade :
         {&hud_.redScreenFade, &hud_.hitTopFade, &hud_.hitBottomFade, &hud_.hitLeftFade, &hud_.hitRightFade})
      *fade *= keep;
    co_await engine::NextFrame();
  }
  hud_.redScreenFade = hud_.hitTopFade = hud_.hitBottomFade = hud_.hitLeftFade = hud_.hitRightFade = 0.0f;
  hud_.doingHitDetector = false;
}

void RoomController::ReportKill(const std::string& killedName, const std::string& weaponName, int killedTeam) {
  net::NetView* view = netView();
  if (view == nullptr) return;
  view->RPC(keys::kPostActivityRemote, net::CallTarget::All, LocalName(), weaponName, killedName,
            static_cast<int32_t>(ourTeam), static_cast<int32_t>(killedTeam));
}

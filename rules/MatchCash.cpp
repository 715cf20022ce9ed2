// Match cash rules.
#include "rules/MatchCash.h"

#include <cmath>

namespace MatchCash {

std::optional<KillPay> KillPayFor(int bodyPart) {
  if (bodyPart < -1) return std::nullopt;
  if (bodyPart == -1) return KillPay{0, 0, false, "0"};
  const int cash = bodyPart == 0 ? 400 : 300;
  return KillPay{cash, kLeaderPointsPerKill, true, std::to_string(cash)};
}

int StartMoney(int whichDailyBonus, int rewardValue) {
  return kBaseStartMoney + (whichDailyBonus == kStartMoneyBonusKind ? rewardValue : 0);
}

bool CanRefill(int cash) { return cash >= kRefillPrice; }

float Length(const engine::Color& c) { return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a); }

engine::Color Approach(const engine::Color& from, const engine::Color& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

bool ColorsSettled(const engine::Color& hud, const engine::Color& counter) {
  return std::fabs(Length(hud) - Length(counter)) <= 0.01f;
}

}  // namespace MatchCash

// Match cash apart from the controller: the reward table of kills, the prices
// and bonuses, the start money, the masked arithmetic (cash is held as the
// masking constant minus the amount, so earning lowers the stored number) and
// the fade of the cash colours.
#pragma once

#include <optional>
#include <string>

#include "engine/math/Color.h"

namespace MatchCash {

inline constexpr int kBaseStartMoney = 300;
inline constexpr int kRefillPrice = 100;
inline constexpr int kAdvertisementCashBonus = 1000;
inline constexpr int kBadLuckBonus = 1000;
inline constexpr int kLeaderPointsPerKill = 20;
inline constexpr int kStartMoneyBonusKind = 1;  // the daily bonus kind that adds start money

// What a kill code pays. Body part 0 (head) 400, 1 or 2 300, both a kill worth
// leader points; -1 the winner's flash, a zero gain that is no kill; below -1
// (a fall, another code) nothing at all.
struct KillPay {
  int cash = 0;
  int leaderPoints = 0;
  bool countsAsKill = false;
  std::string text;  // the change text
};
std::optional<KillPay> KillPayFor(int bodyPart);

// 300, plus the day's bonus value when the daily bonus is of the start-money kind.
int StartMoney(int whichDailyBonus, int rewardValue);
bool CanRefill(int cash);
// What a weapon of the buy menu costs: the one equipped in its slot and every
// weapon without a price are free.
constexpr int WeaponPrice(int cost, bool equipped) { return equipped || cost <= 0 ? 0 : cost; }

// Masked arithmetic on a stored amount.
constexpr int Earn(int masked, int amount) { return masked - amount; }
constexpr int Spend(int masked, int amount) { return masked + amount; }

// The length of a colour taken as a four-component vector.
float Length(const engine::Color& color);
// Each channel moves the fraction t of the remaining distance.
engine::Color Approach(const engine::Color& from, const engine::Color& to, float t);
// The counter colour has come back to the HUD colour.
bool ColorsSettled(const engine::Color& hud, const engine::Color& counter);

}  // namespace MatchCash

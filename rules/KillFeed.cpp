// Kill feed lines and their ageing.
#include "rules/KillFeed.h"

#include "rules/GameSettings.h"

namespace KillFeed {

const engine::Color& ColorOfReference(int colorRef) {
  if (colorRef == 1) return GameSettings::teamAColor;
  if (colorRef == 2) return GameSettings::teamBColor;
  return GameSettings::HUDColor;
}

ActionReport MakeLine(const std::string& leftText, const std::string& middleText, const std::string& rightText,
                      int leftColorRef, int rightColorRef) {
  return {leftText,    middleText, rightText, ColorOfReference(leftColorRef), ColorOfReference(rightColorRef),
          kLineSeconds};
}

void Append(std::vector<ActionReport>& feed, ActionReport line, int limit) {
  feed.push_back(std::move(line));
  if (static_cast<int>(feed.size()) > limit) feed.erase(feed.begin());
}

bool Age(std::vector<ActionReport>& feed, float stepSeconds) {
  bool removed = false;
  for (auto it = feed.begin(); it != feed.end();) {
    if (it->timer > 0.0f) {
      it->timer -= stepSeconds;
      ++it;
    } else {
      it = feed.erase(it);
      removed = true;
    }
  }
  return removed;
}

std::string TeamName(int team) {
  if (team == 1) return GameSettings::teamAName;
  if (team == 2) return GameSettings::teamBName;
  return "Spectators";
}

std::string JoinedTeamText(const std::string& name) { return name + " joined"; }
std::string JoinedRoomText(const std::string& name) { return name + " joined room"; }
std::string LeftRoomText(const std::string& name) { return name + " left room"; }

std::string WeaponText(const std::string& weaponName, bool headshot) {
  return "[" + weaponName + "]" + (headshot ? " -> Headshot" : "");
}

}  // namespace KillFeed

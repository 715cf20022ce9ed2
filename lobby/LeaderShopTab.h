// LeaderShopTab: one entry of the leader shop. It costs leader points and grants
// any mix of a title, the locked politician, the locked weapon and an
// achievement; its buy button is usable only while the points cover the cost, and
// once owned it shows its owned button instead.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

class ConnectMenu;

class LeaderShopTab : public engine::Component {
 public:
  int cost = 0;
  engine::Handle<engine::GameObject> buyButton;
  engine::Handle<engine::GameObject> ownedButton;
  int titleToReward = -1;  // index into the profile's titlesName
  int achToReward = -1;    // achievement number
  std::string achName;     // shown by the page only
  bool doesRewardChar = false;
  bool doesRewardweapon = false;
  engine::Handle<ConnectMenu> menu;
  bool isCompleted = false;
  engine::Handle<engine::GameObject> rewardtext;

  // Each time its page is shown: owned by the profile's state?
  void OnEnable() override;
  void Update() override;
  // The buy button.
  void OnButtonClick();

 private:
  void ShowOwned();
};

// BotSenses: what a bot knows in one frame, gathered from what a player sees on
// the screen (soldiers in sight, the ammunition counter, the health bar).
#pragma once

struct BotSenses {
  bool alive = false;
  bool enemyInSight = false;     // an enemy is in sight and the reaction time has passed
  bool enemyRemembered = false;  // an enemy was seen lately and can be hunted
  int clip = 0;
  int reserve = 0;
  int clipSize = 0;
  bool reloading = false;
  int health = 100;
  bool canRefill = false;  // the map has an ammunition spot and the room lets one refill
  bool atAmmoSpot = false;
};

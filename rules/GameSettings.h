// Process-wide game state shared by the menu, the match and the player components
// without references to each other: virtual input, the menu-open flag, team names
// and colours, the current match controller and mode, field of view, kill-feed
// limits and the masking constant. Frame thread only; no locking.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "rules/MatchView.h"

class GameSettings {
  static int PickMaskingConstant();

 public:
  // Fields in the order they are initialised.
  static inline engine::Vector2 moveDirection{0.0f, 0.0f};  // virtual joystick, each axis -1..1
  static inline engine::Vector2 lookDirection{0.0f, 0.0f};  // look-drag delta of this frame
  static inline bool mobileFiring = false;
  static inline bool mobileReloading = false;
  static inline bool mobileAiming = false;
  static inline bool mobileJumping = false;
  static inline int switchWeaponIndex = 1;  // 1 primary, 2 secondary, 3 special
  static inline bool refillingAmmo = false;
  // The current match, through its view; reads as none once it is destroyed.
  static inline MatchViewHandle rc;
  // Masking constant for cash, prices and ammunition; chosen at random once per
  // process, before any masked value can be stored.
  static inline const int cnst = PickMaskingConstant();
  // The field of view when not aiming: the player's setting (PlayerSettings).
  static inline float defaultFOV = 60.0f;
  static inline float currentFOV = 60.0f;
  // Name of the scope overlay picture of the weapon being aimed; empty when none.
  static inline std::string currentScopeTexture;
  static inline const std::string teamAName = "Team Black";
  static inline const engine::Color teamAColor = engine::Color::FromBytes(63, 129, 186);
  static inline const std::string teamBName = "Team Blue";
  static inline const engine::Color teamBColor = engine::Color::FromBytes(83, 191, 73);
  static inline const engine::Color drawColor{0.254f, 1.0f, 0.395f, 1.0f};
  static inline const engine::Color HUDColor = engine::Color::FromBytes(29, 217, 242);
  static inline const engine::Color customRedColor{0.858f, 0.352f, 0.388f, 1.0f};
  static inline const int armsRaceNumber = 17;
  static inline const float mouseSensitivity = 1.5f;
  // The player's look settings, applied where the look delta is made: the mouse's
  // and the touch drag's multiplier, and the inverted vertical look.
  static inline float mouseLookScale = 1.0f;
  static inline float touchLookScale = 1.0f;
  static inline bool invertLook = false;
  // The player's crosshair: colour and bar length in pixels.
  static inline engine::Color crosshairColor = engine::Color::FromBytes(29, 217, 242);
  static inline float crosshairLength = 7.0f;
  static inline std::string errorText;
  static inline const float currentFPS = 100.0f;
  static inline int ourTeam = 0;              // 0 none or spectator, 1 team A (everyone in FFA), 2 team B
  static inline std::string currentGameMode;  // "FFA" or "TDM"; empty until a match starts
  static inline bool menuOpened = false;
  static inline const int actionReportsLimit = 5;
  static inline bool updateActionReports = false;

  // Six upper-case hex digits of the 8-bit red, green and blue channels, no "#".
  static std::string ColorToHex(const engine::Color& color);

  // Amounts (cash, prices) are held as cnst - amount.
  static int MaskAmount(int amount) { return cnst - amount; }
  static int UnmaskAmount(int stored) { return cnst - stored; }
  // Ammunition counts are held as count + cnst.
  static int MaskCount(int count) { return count + cnst; }
  static int UnmaskCount(int stored) { return stored - cnst; }
};

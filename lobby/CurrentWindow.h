// The lobby window being shown.
#pragma once

enum class CurrentWindow {
  Main = 0,     // the first screen
  PlayNow = 1,  // the room selection window
  Options = 2,  // the options panel
  Profile = 3,  // scene content only
  None = 4,     // scene content only
};

// Leader-point pop-up.
#include "scenery/AchievmentTab.h"

#include "engine/core/Engine.h"

void AchievmentTab::Awake() { engine().Destroy(&gameObject(), destroyTime); }

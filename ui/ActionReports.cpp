// A HUD line and its shadow.
#include "ui/ActionReports.h"

#include "engine/ui/Text.h"

void ActionReports::SetBoth(const std::string& text) const {
  if (mainText) mainText->text = text;
  if (textShadow) textShadow->text = text;
}

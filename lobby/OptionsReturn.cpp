// The lobby's return from its options panel.
#include "lobby/OptionsReturn.h"

#include "engine/core/Handle.h"
#include "lobby/ConnectMenu.h"
#include "ui/OptionsSettings.h"

void ReturnToMainWindowOnClose(OptionsSettings& options, ConnectMenu& lobby) {
  options.onClosed = [menu = engine::Handle<ConnectMenu>(&lobby)] {
    if (menu) menu->currentWindow = CurrentWindow::Main;
  };
}

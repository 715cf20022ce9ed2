// The lobby's options panel: closing it brings the lobby back to its main window.
// The panel (ui) knows no lobby; the scene that builds both hands it this return.
#pragma once

class ConnectMenu;
class OptionsSettings;

void ReturnToMainWindowOnClose(OptionsSettings& options, ConnectMenu& lobby);

// MainMenuBuild: what the parts of the menu scene's builder share while they
// build: the engine, the widget builder, the lobby controller being wired and the
// main canvas. Internal to scenery/MainMenuScene*.cpp.
#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "lobby/ConnectMenu.h"
#include "ui/MenuWidgets.h"

struct MainMenuBuild {
  engine::Engine& engine;
  MenuWidgets widgets;
  ConnectMenu* menu = nullptr;
  engine::Transform* canvas = nullptr;

  // A button action calling an operation of the lobby while it exists.
  std::function<void()> Call(void (ConnectMenu::*operation)()) const {
    engine::Handle<ConnectMenu> lobby(menu);
    return [lobby, operation] {
      if (lobby) (lobby.Get()->*operation)();
    };
  }
  std::function<void(int)> CallWith(void (ConnectMenu::*operation)(int)) const {
    engine::Handle<ConnectMenu> lobby(menu);
    return [lobby, operation](int value) {
      if (lobby) (lobby.Get()->*operation)(value);
    };
  }

  // MainMenuScene_World.cpp: the stage with the politicians and the chest room.
  void BuildWorld();
  // MainMenuScene_Windows.cpp
  void BuildTopBar();
  void BuildFirstScreen();
  void BuildRegionScreen();
  void BuildRoomSelection();
  void BuildRoomCreation();
  void BuildCharacterSelection();
  void BuildPracticeWindow();
  // MainMenuScene_Panels.cpp
  void BuildLeaderShop();
  void BuildOptions();
  void BuildOverlays();
  void BuildDailyBonusWindow();
  // MainMenuScene_Presentation.cpp: the option toggles and the moving scenery.
  void BuildPresentation();
};

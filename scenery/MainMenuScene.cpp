// The menu scene: the lobby object, its scene content and the main canvas.
#include "scenery/MainMenuScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lobby/OptionsReturn.h"
#include "lobby/RoomButtonClick.h"
#include "rules/ContentPaths.h"
#include "scenery/MainMenuBuild.h"
#include "scenery/MapPreview.h"
#include "scenery/MatchTemplates.h"
#include "ui/OptionsSettings.h"

namespace {

const char* const kMaps[] = {"City", "Halloween", "Island"};
const char* const kStockRoomNames[] = {"Freedom Square", "Capitol Hill",  "Town Hall",    "Debate Club",
                                       "Campaign Trail", "Ballot Box",    "Press Room",   "Senate Floor",
                                       "Summit",         "Polling Place", "Party Office", "Election Night"};

std::shared_ptr<engine::Sprite> SolidSprite(const engine::Color& color) {
  return engine::Sprite::Create(engine::Texture::Create(4, 4, color), "Row");
}

// A row of the room list: the row button (child 0) under six texts.
engine::GameObject* BuildRoomRow(engine::Engine& engine) {
  MenuWidgets widgets(engine);
  engine::GameObject* row = engine.CreateObject(kRoomRowTemplate);
  engine::RectTransform::Of(*row).SetSize({740.0f, 40.0f});
  auto& background = widgets.Fill("RowButton", row->transform());
  auto* image = background.gameObject().AddComponent<engine::Image>();
  auto* select = background.gameObject().AddComponent<RoomButtonClick>();
  select->imagesToUse = {SolidSprite(engine::Color::FromBytes(34, 44, 66)),
                         SolidSprite(engine::Color::FromBytes(196, 104, 30))};
  image->sprite = select->imagesToUse[0];
  auto* button = background.gameObject().AddComponent<engine::Button>();
  engine::Handle<RoomButtonClick> rowButton(select);
  button->onClick.AddListener([rowButton] {
    if (rowButton) rowButton->OnSelected();
  });
  const struct {
    const char* name;
    float x;
    float width;
  } columns[] = {{"Name", 10, 250}, {"Mode", 265, 70}, {"Players", 340, 90},
                 {"Map", 435, 120}, {"Ping", 560, 60}, {"Type", 625, 115}};
  for (const auto& column : columns) {
    widgets.Label(column.name, row->transform(), {{0, 0.5f}, {0, 0.5f}, {column.width, 40}, {column.x, 0}}, "", 17,
                  engine::TextAnchor::MiddleLeft);
  }
  return row;
}

void ConfigureLobby(ConnectMenu& menu, bool fullScreen) {
  menu.matchControllerTemplate = kMatchControllerTemplate;
  menu.buySpotTemplate = kBuySpotTemplate;
  menu.roomRowTemplate = kRoomRowTemplate;
  menu.fullScreen = fullScreen;
  for (const char* map : kMaps) {
    menu.availableMaps.push_back({map, BuildMapPreview(ContentPath(std::string("maps/") + map + ".json"))});
  }
  for (const char* name : kStockRoomNames) menu.roomsNames.emplace_back(name);
}

}  // namespace

void RegisterMenuTemplates(engine::Engine& engine) { engine.templates().Register(kRoomRowTemplate, BuildRoomRow); }

void BuildMainMenuScene(engine::Engine& engine, bool fullScreen) {
  engine::GameObject* lobby = engine.CreateObject("Lobby");
  auto* options = lobby->AddComponent<OptionsSettings>();
  auto* menu = lobby->AddComponent<ConnectMenu>();
  ReturnToMainWindowOnClose(*options, *menu);
  ConfigureLobby(*menu, fullScreen);

  MainMenuBuild build{engine, MenuWidgets(engine), menu, nullptr};
  build.BuildWorld();
  engine::GameObject* canvas = engine.CreateObject("MainCanvas");
  auto* main = canvas->AddComponent<engine::Canvas>();
  main->referenceResolution = {1280.0f, 720.0f};
  main->fitReference = true;  // every window whole on any screen shape
  build.canvas = &canvas->transform();
  menu->mainCanvas = canvas;
  build.BuildTopBar();
  build.BuildFirstScreen();
  build.BuildRegionScreen();
  build.BuildRoomSelection();
  build.BuildRoomCreation();
  build.BuildCharacterSelection();
  build.BuildPracticeWindow();
  build.BuildLeaderShop();
  build.BuildOptions();
  build.BuildOverlays();
  build.BuildDailyBonusWindow();
  build.BuildPresentation();
  options->options = menu->options;
}

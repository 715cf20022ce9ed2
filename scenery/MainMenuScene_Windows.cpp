// The menu's main windows: the top bar, the first screen, the region screen, the
// room selection window with its scrollable list, the room-creation panel and
// the character selection controls and the practice window.
#include <array>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayout.h"
#include "scenery/MainMenuBuild.h"

namespace {
using Place = MenuWidgets::Place;
using engine::TextAnchor;

// The left-hand column every lobby window sits in; the politician stands on the right.
const Place kWindow{{0.0f, 0.5f}, {0.0f, 0.5f}, {800.0f, 600.0f}, {24.0f, -18.0f}};
}  // namespace

void MainMenuBuild::BuildTopBar() {
  engine::Image& bar = widgets.Plate("TopBar", *canvas, {{0.5f, 1.0f}, {0.5f, 1.0f}, {1280.0f, 64.0f}, {0, 0}},
                                     engine::Color::FromBytes(12, 16, 26, 230));
  bar.sprite = nullptr;
  bar.raycastTarget = false;
  // Across the whole width of any screen, so the title and the points stay in view.
  bar.rectTransform().SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  bar.rectTransform().SetSizeDelta({0.0f, 64.0f});
  widgets.Label("Title", bar.transform(), {{0, 0.5f}, {0, 0.5f}, {400, 60}, {28, 0}}, "VANTORQ", 38,
                TextAnchor::MiddleLeft, MenuWidgets::kAccent, true);
  menu->leaderPointLabel =
      &widgets.Label("LeaderPoints", bar.transform(), {{1, 0.5f}, {1, 0.5f}, {420, 60}, {-28, 0}}, "LEADER POINTS: 0",
                     24, TextAnchor::MiddleRight, MenuWidgets::kTextColor, true);
}

void MainMenuBuild::BuildFirstScreen() {
  engine::RectTransform& screen = widgets.Element("PlayFirstScreen", *canvas, kWindow);
  menu->playFirstScreen = &screen.gameObject();
  widgets.Label("Slogan", screen.transform(), {{0, 1}, {0, 1}, {700, 80}, {0, -40}}, "WIN THE ELECTION. BY ANY MEANS.",
                30, TextAnchor::MiddleLeft, MenuWidgets::kTextColor, true);
  widgets.Button("PlayButton", screen.transform(), {{0, 1}, {0, 1}, {360, 96}, {0, -150}}, "PLAY",
                 Call(&ConnectMenu::OnButtonPlayClick), MenuWidgets::kAccent, 42);
  widgets.Button("PracticeButton", screen.transform(), {{0, 1}, {0, 1}, {360, 96}, {380, -150}}, "PRACTICE",
                 Call(&ConnectMenu::OnPracticeClick), MenuWidgets::kButton, 36);
  const struct {
    const char* name;
    const char* label;
    void (ConnectMenu::*operation)();
  } buttons[] = {{"DailyBonusButton", "DAILY BONUS", &ConnectMenu::OndailyBonusClick},
                 {"LeaderShopButton", "LEADER SHOP", &ConnectMenu::OnShopButtonClick},
                 {"OptionsButton", "OPTIONS", &ConnectMenu::OnButtonOptionsClick},
                 {"AchievementsButton", "ACHIEVEMENTS", &ConnectMenu::OnAchievements},
                 {"HighScoresButton", "HIGH SCORES", &ConnectMenu::OnHighScores}};
  for (int i = 0; i < 5; ++i) {
    const float x = i < 3 ? 0.0f : 380.0f;  // the games service's screens in a second column
    const float y = -270.0f - 78.0f * static_cast<float>(i < 3 ? i : i - 3);
    widgets.Button(buttons[i].name, screen.transform(), {{0, 1}, {0, 1}, {360, 64}, {x, y}}, buttons[i].label,
                   Call(buttons[i].operation));
  }
}

void MainMenuBuild::BuildRegionScreen() {
  engine::Image& screen = widgets.Plate("RegionScreen", *canvas, kWindow);
  menu->regionScreen = &screen.gameObject();
  widgets.Label("Heading", screen.transform(), {{0.5f, 1}, {0.5f, 1}, {760, 60}, {0, -16}}, "CHOOSE YOUR REGION", 30,
                TextAnchor::MiddleCenter, MenuWidgets::kTextColor, true);
  const std::array<const char*, 11> names = {"BEST REGION", "ASIA",     "AUSTRALIA", "CANADA EAST",
                                             "EUROPE",      "INDIA",    "JAPAN",     "SOUTH KOREA",
                                             "S. AMERICA",  "USA EAST", "USA WEST"};
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    const float x = 30.0f + static_cast<float>(i % 3) * 250.0f;
    const float y = -100.0f - static_cast<float>(i / 3) * 90.0f;
    const engine::Handle<ConnectMenu> lobby(menu);
    widgets.Button(
        "Region" + std::to_string(i), screen.transform(), {{0, 1}, {0, 1}, {230, 70}, {x, y}}, names[i],
        [lobby, i] {
          if (lobby) lobby->OnRegionSelected(i);
        },
        i == 0 ? MenuWidgets::kAccent : MenuWidgets::kButton);
  }
  const engine::Handle<ConnectMenu> lobby(menu);
  engine::GameObject* regions = &screen.gameObject();
  widgets.Button("RegionBack", screen.transform(), {{0, 0}, {0, 0}, {200, 60}, {30, 24}}, "BACK", [lobby, regions] {
    regions->SetActive(false);
    if (lobby && lobby->playFirstScreen) lobby->playFirstScreen->SetActive(true);
  });
  screen.gameObject().SetActive(false);
}

void MainMenuBuild::BuildRoomSelection() {
  engine::Image& window = widgets.Plate("RoomSelection", *canvas, kWindow);
  menu->roomSelection = &window.gameObject();
  engine::Transform& w = window.transform();
  widgets.Label("Heading", w, {{0, 1}, {0, 1}, {500, 50}, {24, -12}}, "ROOMS", 30, TextAnchor::MiddleLeft,
                MenuWidgets::kTextColor, true);
  const struct {
    const char* text;
    float x;
  } headers[] = {{"NAME", 10}, {"MODE", 265}, {"PLAYERS", 340}, {"MAP", 435}, {"PING", 560}, {"TYPE", 625}};
  for (const auto& header : headers) {
    widgets.Label(std::string("Header") + header.text, w, {{0, 1}, {0, 1}, {120, 30}, {30 + header.x, -66}},
                  header.text, 15, TextAnchor::MiddleLeft, MenuWidgets::kDimText, true);
  }
  // The scrollable list: a clipped viewport over a content that grows with its rows.
  engine::Image& view =
      widgets.Plate("RoomList", w, {{0, 1}, {0, 1}, {752, 300}, {24, -100}}, engine::Color::FromBytes(10, 14, 22, 200));
  view.gameObject().AddComponent<engine::RectMask>();
  auto* scroll = view.gameObject().AddComponent<engine::ScrollView>();
  engine::RectTransform& content = widgets.Element("Content", view.transform(), {{0, 1}, {0.5f, 1}, {752, 0}, {0, 0}});
  content.SetAnchors({0, 1}, {1, 1});
  content.SetSizeDelta({0, 0});
  auto* layout = content.gameObject().AddComponent<engine::VerticalLayout>();
  layout->spacing = 4.0f;
  layout->paddingTop = 6.0f;
  layout->paddingLeft = 6.0f;
  layout->paddingRight = 6.0f;
  layout->fitHeight = true;
  scroll->content = &content;
  menu->scrollParent = &content.gameObject();
  menu->roomInfoMessage =
      &widgets.Label("RoomInfoMessage", view.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {700, 80}, {0, 0}}, "", 20,
                     TextAnchor::MiddleCenter, MenuWidgets::kDimText, true);
  menu->roomInfoMessage->SetEnabled(false);  // enabled while the list is empty
  menu->roomInfoText = &widgets.Label("RoomInfoText", w, {{0, 1}, {0, 1}, {752, 30}, {24, -408}}, "", 16,
                                      TextAnchor::MiddleLeft, MenuWidgets::kDimText);

  const float row1 = 90.0f;
  const float row2 = 22.0f;
  widgets.Button("BackButton", w, {{0, 0}, {0, 0}, {170, 56}, {24, row2}}, "BACK", Call(&ConnectMenu::CloseShowMenu));
  menu->refreshButton = &widgets.Button("RefreshButton", w, {{0, 0}, {0, 0}, {170, 56}, {210, row2}}, "REFRESH",
                                        Call(&ConnectMenu::Refresh));
  menu->createNewRoomButton = &widgets.Button("CreateRoomButton", w, {{0, 0}, {0, 0}, {220, 56}, {24, row1}},
                                              "CREATE ROOM", Call(&ConnectMenu::CreateNewRoom));
  menu->quickPlayButton = &widgets.Button("QuickPlayButton", w, {{0, 0}, {0, 0}, {220, 56}, {260, row1}}, "QUICK PLAY",
                                          Call(&ConnectMenu::OnQuickPlay), MenuWidgets::kAccent);
  menu->quickPlayButton->SetInteractable(false);  // until the first room list arrives
  menu->conectButton = &widgets.Button("ConnectButton", w, {{1, 0}, {1, 0}, {260, 56}, {-24, row1}}, "JOIN ROOM",
                                       Call(&ConnectMenu::Connect), MenuWidgets::kAccent);
  const engine::Handle<ConnectMenu> lobby(menu);
  widgets.Button("CharacterButton", w, {{1, 0}, {1, 0}, {260, 56}, {-24, row2}}, "POLITICIAN", [lobby] {
    if (lobby && lobby->charSelection) lobby->charSelection->SetActive(true);
  });
  window.gameObject().SetActive(false);
}

void MainMenuBuild::BuildRoomCreation() {
  engine::Image& panel = widgets.Plate("CreateNewRoom", *canvas, kWindow);
  menu->createNewRoom = &panel.gameObject();
  engine::Transform& p = panel.transform();
  widgets.Label("Heading", p, {{0, 1}, {0, 1}, {500, 50}, {24, -12}}, "CREATE A ROOM", 30, TextAnchor::MiddleLeft,
                MenuWidgets::kTextColor, true);
  widgets.Label("NameCaption", p, {{0, 1}, {0, 1}, {170, 48}, {24, -70}}, "ROOM NAME", 20, TextAnchor::MiddleLeft,
                MenuWidgets::kDimText, true);
  menu->roomNameInput =
      &widgets.InputField("RoomNameInput", p, {{0, 1}, {0, 1}, {330, 48}, {194, -70}}, "Room name", 40);
  const Place selector{{0, 1}, {0, 1}, {500, 48}, {24, -130}};
  auto at = [&](float y) {
    Place place = selector;
    place.position.y = y;
    return place;
  };
  menu->playerMapText = &widgets.Selector("MapSelector", p, at(-130), "MAP", CallWith(&ConnectMenu::SetPlayerMap));
  menu->playerModeText = &widgets.Selector("ModeSelector", p, at(-188), "MODE", CallWith(&ConnectMenu::SetPlayerMode));
  menu->playerLimitText =
      &widgets.Selector("PlayerLimitSelector", p, at(-246), "PLAYERS", CallWith(&ConnectMenu::SetPlayerLimit));
  menu->playerkillText =
      &widgets.Selector("KillLimitSelector", p, at(-304), "KILL LIMIT", CallWith(&ConnectMenu::SetPlayerKillLimit));
  menu->killLimitSelector = &menu->playerkillText->transform().parent()->gameObject();

  engine::GameObject* off = nullptr;
  const Place toggle{{0, 1}, {0, 1}, {240, 48}, {24, -376}};
  auto toggleAt = [&](float x, float y) {
    Place place = toggle;
    place.position = {x, y};
    return place;
  };
  menu->rpgOnly =
      &widgets.Toggle("RpgOnlyToggle", p, toggleAt(24, -376), "RPG ONLY", Call(&ConnectMenu::OnToogleRpgChanged), &off);
  menu->rpgOff = off;
  menu->sniperOnly = &widgets.Toggle("SniperOnlyToggle", p, toggleAt(284, -376), "SNIPER ONLY",
                                     Call(&ConnectMenu::OnToogleSniperChanged), &off);
  menu->sniperOff = off;
  menu->pistolOnly = &widgets.Toggle("PistolOnlyToggle", p, toggleAt(24, -434), "PISTOL ONLY",
                                     Call(&ConnectMenu::OnTooglePistolChanged), &off);
  menu->pistolOff = off;
  menu->armsRace = &widgets.Toggle("ArmsRaceToggle", p, toggleAt(284, -434), "ARMS RACE",
                                   Call(&ConnectMenu::OnToogleArmsChanged), &off);
  menu->armsOff = off;

  engine::Image& preview = widgets.Plate("MapPreviewFrame", p, {{1, 1}, {1, 1}, {236, 236}, {-24, -130}},
                                         engine::Color::FromBytes(60, 70, 96, 255));
  engine::Image& picture =
      *widgets.Element("MapPreview", preview.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {224, 224}, {0, 0}})
           .gameObject()
           .AddComponent<engine::Image>();
  picture.raycastTarget = false;
  menu->mapIamge = &picture;

  widgets.Button("CreateBackButton", p, {{0, 0}, {0, 0}, {200, 60}, {24, 22}}, "BACK",
                 Call(&ConnectMenu::CreateNewRoomClose));
  widgets.Button("CreateRoomPressButton", p, {{1, 0}, {1, 0}, {260, 60}, {-24, 22}}, "CREATE",
                 Call(&ConnectMenu::CreateNewRoomPress), MenuWidgets::kAccent, 26);
  panel.gameObject().SetActive(false);
}

void MainMenuBuild::BuildCharacterSelection() {
  engine::RectTransform& panel = widgets.Element("CharSelection", *canvas, {{1, 0}, {1, 0}, {420, 190}, {-24, 24}});
  menu->charSelection = &panel.gameObject();
  engine::Image& plate = widgets.Plate("Plate", panel.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {420, 190}, {0, 0}});
  widgets.Label("Heading", plate.transform(), {{0.5f, 1}, {0.5f, 1}, {400, 36}, {0, -8}}, "CHOOSE YOUR POLITICIAN", 18,
                TextAnchor::MiddleCenter, MenuWidgets::kDimText, true);
  menu->politicianName =
      &widgets.Label("PoliticianName", plate.transform(), {{0.5f, 1}, {0.5f, 1}, {300, 50}, {0, -46}}, "", 26,
                     TextAnchor::MiddleCenter, MenuWidgets::kTextColor, true);
  widgets.Button("PolBack", plate.transform(), {{0, 1}, {0, 1}, {50, 50}, {14, -46}}, "<",
                 Call(&ConnectMenu::OnPolBackClick));
  widgets.Button("PolNext", plate.transform(), {{1, 1}, {1, 1}, {50, 50}, {-14, -46}}, ">",
                 Call(&ConnectMenu::OnPolNextClick));
  engine::Button& choose =
      widgets.Button("ChooseCharButton", plate.transform(), {{0.5f, 0}, {0.5f, 0}, {240, 56}, {0, 16}}, "CHOOSE",
                     Call(&ConnectMenu::OnChooseCharClick), MenuWidgets::kAccent);
  menu->chooseCharButton = &choose.gameObject();
  panel.gameObject().SetActive(false);
}

void MainMenuBuild::BuildPracticeWindow() {
  engine::Image& panel = widgets.Plate("PracticeWindow", *canvas, kWindow);
  menu->practiceWindow = &panel.gameObject();
  engine::Transform& p = panel.transform();
  widgets.Label("Heading", p, {{0, 1}, {0, 1}, {700, 50}, {24, -12}}, "PRACTICE AGAINST BOTS", 30,
                TextAnchor::MiddleLeft, MenuWidgets::kTextColor, true);
  widgets.Label("Subtitle", p, {{0, 1}, {0, 1}, {752, 36}, {24, -60}},
                "A room on this machine with bots to fight: no network needed.", 18, TextAnchor::MiddleLeft,
                MenuWidgets::kDimText);
  auto at = [](float y) { return Place{{0, 1}, {0, 1}, {500, 48}, {24, y}}; };
  menu->practiceMapText =
      &widgets.Selector("PracticeMapSelector", p, at(-120), "MAP", CallWith(&ConnectMenu::SetPracticeMap));
  menu->practiceModeText =
      &widgets.Selector("PracticeModeSelector", p, at(-180), "MODE", CallWith(&ConnectMenu::SetPracticeMode));
  menu->practiceDifficultyText = &widgets.Selector("PracticeDifficultySelector", p, at(-240), "DIFFICULTY",
                                                   CallWith(&ConnectMenu::SetPracticeDifficulty));
  menu->practiceBotsText =
      &widgets.Selector("PracticeBotsSelector", p, at(-300), "BOTS", CallWith(&ConnectMenu::SetPracticeBots));
  menu->practiceErrorText = &widgets.Label("PracticeError", p, {{0, 1}, {0, 1}, {752, 90}, {24, -370}}, "", 20,
                                           TextAnchor::UpperLeft, engine::Color::FromBytes(255, 110, 100, 255), true);
  widgets.Button("PracticeBack", p, {{0, 0}, {0, 0}, {200, 60}, {24, 22}}, "BACK", Call(&ConnectMenu::OnPracticeClose));
  widgets.Button("PracticeStart", p, {{1, 0}, {1, 0}, {260, 60}, {-24, 22}}, "START",
                 Call(&ConnectMenu::OnPracticeStart), MenuWidgets::kAccent, 26);
  panel.gameObject().SetActive(false);
}

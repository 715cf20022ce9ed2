// The menu's other panels: the leader shop pages, the options panel moved by the
// panel animator, the blockers, messages and error banner, and the daily bonus window.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lobby/LeaderShopTab.h"
#include "profile/GameController.h"
#include "scenery/MainMenuBuild.h"
#include "ui/OptionsSettingsRows.h"

namespace {
using Place = MenuWidgets::Place;
using engine::TextAnchor;

struct ShopEntry {
  int cost;
  int title;  // -1: none
  int achievement;
  bool politician;
  bool weapon;
  const char* reward;  // what the entry grants, in words
};

// Four pages of three entries: titles, then the locked politician and weapon.
const ShopEntry kShop[4][3] = {
    {{100, 1, 15, false, false, "TITLE"}, {250, 2, 17, false, false, "TITLE"}, {500, 3, 19, false, false, "TITLE"}},
    {{800, 7, 16, false, false, "TITLE"}, {1200, 8, -1, false, false, "TITLE"}, {1600, 9, -1, false, false, "TITLE"}},
    {{3000, 16, 21, false, false, "TITLE"},
     {5000, 17, 22, false, false, "TITLE"},
     {8000, 18, -1, false, false, "TITLE"}},
    {{1500, -1, 18, true, false, "UNLOCKS CHANCELLOR ODUYA"},
     {2000, -1, -1, false, true, "UNLOCKS THE GOLDEN RIFLE"},
     {6000, 14, 20, false, false, "TITLE"}},
};

void BuildShopEntry(MainMenuBuild& b, engine::Transform& page, const ShopEntry& entry, int column) {
  MenuWidgets& w = b.widgets;
  engine::Image& tile = w.Plate("Entry" + std::to_string(column), page,
                                {{0, 1}, {0, 1}, {290, 330}, {20.0f + 310.0f * static_cast<float>(column), 0}},
                                engine::Color::FromBytes(36, 46, 70, 255));
  const std::string name = entry.title >= 0   ? std::string(GameController::TitleName(entry.title))
                           : entry.politician ? "NEW POLITICIAN"
                                              : "NEW WEAPON";
  w.Label("Name", tile.transform(), {{0.5f, 1}, {0.5f, 1}, {270, 60}, {0, -20}}, name, 28, TextAnchor::MiddleCenter,
          MenuWidgets::kAccent, true);
  engine::Text& reward = w.Label("Reward", tile.transform(), {{0.5f, 1}, {0.5f, 1}, {270, 80}, {0, -90}}, entry.reward,
                                 18, TextAnchor::MiddleCenter, MenuWidgets::kDimText, true);
  w.Label("Cost", tile.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {270, 40}, {0, -20}},
          std::to_string(entry.cost) + " LEADER POINTS", 18, TextAnchor::MiddleCenter, MenuWidgets::kTextColor, true);
  auto* tab = tile.gameObject().AddComponent<LeaderShopTab>();
  tab->cost = entry.cost;
  tab->titleToReward = entry.title;
  tab->achToReward = entry.achievement;
  tab->achName = name;
  tab->doesRewardChar = entry.politician;
  tab->doesRewardweapon = entry.weapon;
  tab->menu = b.menu;
  tab->rewardtext = &reward.gameObject();
  const engine::Handle<LeaderShopTab> handle(tab);
  engine::Button& buy = w.Button(
      "BuyButton", tile.transform(), {{0.5f, 0}, {0.5f, 0}, {230, 60}, {0, 20}}, "BUY",
      [handle] {
        if (handle) handle->OnButtonClick();
      },
      MenuWidgets::kAccent, 26);
  engine::Button& owned = w.Button("OwnedButton", tile.transform(), {{0.5f, 0}, {0.5f, 0}, {230, 60}, {0, 20}}, "OWNED",
                                   nullptr, engine::Color::FromBytes(50, 120, 70, 255), 26);
  owned.SetInteractable(false);
  tab->buyButton = &buy.gameObject();
  tab->ownedButton = &owned.gameObject();
  owned.gameObject().SetActive(false);
}
}  // namespace

void MainMenuBuild::BuildLeaderShop() {
  engine::Image& shop = widgets.Plate("LeaderShop", *canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 560}, {0, -24}},
                                      engine::Color::FromBytes(14, 18, 30, 245));
  menu->leaderShop = &shop.gameObject();
  engine::Transform& s = shop.transform();
  widgets.Label("Heading", s, {{0, 1}, {0, 1}, {500, 56}, {30, -12}}, "LEADER SHOP", 32, TextAnchor::MiddleLeft,
                MenuWidgets::kTextColor, true);
  widgets.Label("PointsCaption", s, {{1, 1}, {1, 1}, {200, 56}, {-172, -12}}, "YOUR POINTS", 18,
                TextAnchor::MiddleRight, MenuWidgets::kDimText, true);
  menu->leadershopPointsText = &widgets.Label("Points", s, {{1, 1}, {1, 1}, {140, 56}, {-20, -12}}, "0", 28,
                                              TextAnchor::MiddleLeft, MenuWidgets::kAccent, true);
  for (const auto& pageEntries : kShop) {
    engine::RectTransform& page = widgets.Element("Page" + std::to_string(menu->leaderShopPages.size() + 1), s,
                                                  {{0, 1}, {0, 1}, {960, 330}, {20, -84}});
    for (int column = 0; column < 3; ++column) BuildShopEntry(*this, page.transform(), pageEntries[column], column);
    page.gameObject().SetActive(false);
    menu->leaderShopPages.push_back(&page.gameObject());
  }
  widgets.Button("PagePrevious", s, {{0.5f, 0}, {0.5f, 0}, {70, 56}, {-110, 30}}, "<",
                 [lobby = engine::Handle<ConnectMenu>(menu)] {
                   if (lobby) lobby->LeaderShopNavigation(-1);
                 });
  menu->leaderShopInfoText = &widgets.Label("PageText", s, {{0.5f, 0}, {0.5f, 0}, {120, 56}, {0, 30}}, "1/4", 26,
                                            TextAnchor::MiddleCenter, MenuWidgets::kTextColor, true);
  widgets.Button("PageNext", s, {{0.5f, 0}, {0.5f, 0}, {70, 56}, {110, 30}}, ">",
                 [lobby = engine::Handle<ConnectMenu>(menu)] {
                   if (lobby) lobby->LeaderShopNavigation(+1);
                 });
  widgets.Button("ShopClose", s, {{1, 0}, {1, 0}, {200, 56}, {-30, 30}}, "CLOSE", Call(&ConnectMenu::OnShopClose));
  shop.gameObject().SetActive(false);
}

void MainMenuBuild::BuildOptions() {
  engine::Image& panel = widgets.Plate("Options", *canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {520, 340}, {0, 0}},
                                       engine::Color::FromBytes(14, 18, 30, 245));
  menu->options = &panel.gameObject();
  engine::Transform& p = panel.transform();
  widgets.Label("Heading", p, {{0.5f, 1}, {0.5f, 1}, {480, 56}, {0, -12}}, "OPTIONS", 32, TextAnchor::MiddleCenter,
                MenuWidgets::kTextColor, true);
  // Deleting everything asks once more before it happens.
  engine::RectTransform& confirm =
      widgets.Element("DeleteConfirm", p, {{0.5f, 0.5f}, {0.5f, 0.5f}, {480, 110}, {0, -30}});
  widgets.Label("Question", confirm.transform(), {{0.5f, 1}, {0.5f, 1}, {480, 40}, {0, 0}},
                "DELETE YOUR NAME, POINTS AND TITLES?", 18, TextAnchor::MiddleCenter, MenuWidgets::kTextColor, true);
  engine::GameObject* confirmRow = &confirm.gameObject();
  widgets.Button(
      "DeleteYes", confirm.transform(), {{0.5f, 0}, {0.5f, 0}, {200, 56}, {-110, 0}}, "DELETE",
      [confirmRow, lobby = engine::Handle<ConnectMenu>(menu)] {
        if (lobby) lobby->DeleteAllData();
        confirmRow->SetActive(false);
      },
      engine::Color::FromBytes(170, 40, 44, 255));
  widgets.Button("DeleteNo", confirm.transform(), {{0.5f, 0}, {0.5f, 0}, {200, 56}, {110, 0}}, "KEEP",
                 [confirmRow] { confirmRow->SetActive(false); });
  confirmRow->SetActive(false);
  // Quitting asks too; one question at a time.
  engine::RectTransform& quit = widgets.Element("QuitConfirm", p, {{0.5f, 0.5f}, {0.5f, 0.5f}, {480, 110}, {0, -30}});
  widgets.Label("Question", quit.transform(), {{0.5f, 1}, {0.5f, 1}, {480, 40}, {0, 0}}, "QUIT THE GAME?", 18,
                TextAnchor::MiddleCenter, MenuWidgets::kTextColor, true);
  engine::GameObject* quitRow = &quit.gameObject();
  widgets.Button(
      "QuitYes", quit.transform(), {{0.5f, 0}, {0.5f, 0}, {200, 56}, {-110, 0}}, "QUIT",
      [quitRow] { quitRow->engine().RequestStop(); }, engine::Color::FromBytes(170, 40, 44, 255));
  widgets.Button("QuitNo", quit.transform(), {{0.5f, 0}, {0.5f, 0}, {200, 56}, {110, 0}}, "STAY",
                 [quitRow] { quitRow->SetActive(false); });
  quitRow->SetActive(false);
  widgets.Button("DeleteAllData", p, {{0.5f, 0.5f}, {0.5f, 0.5f}, {300, 56}, {0, 40}}, "DELETE ALL DATA",
                 [confirmRow, quitRow] {
                   quitRow->SetActive(false);
                   confirmRow->SetActive(true);
                 });
  OptionsSettingsRows& settings = OptionsSettingsRows::Build(widgets, *canvas);
  menu->settingsWindow = &settings.gameObject();
  // One row (one child of the sliding panel) holds SETTINGS and QUIT.
  engine::RectTransform& row =
      widgets.Element("SettingsAndQuit", p, {{0.5f, 0.5f}, {0.5f, 0.5f}, {480, 52}, {0, -114}});
  widgets.Button("OpenSettings", row.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {230, 52}, {-125, 0}}, "SETTINGS",
                 [window = engine::Handle<OptionsSettingsRows>(&settings)] {
                   if (window) window->Open();
                 });
  widgets.Button("QuitButton", row.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {230, 52}, {125, 0}}, "QUIT",
                 [confirmRow, quitRow] {
                   confirmRow->SetActive(false);
                   quitRow->SetActive(true);
                 });
  widgets.Button("OptionsClose", p, {{0.5f, 0}, {0.5f, 0}, {200, 56}, {0, 20}}, "CLOSE",
                 Call(&ConnectMenu::OnButtonOptionsClose));
  // Out of sight until opened: the options component moves it out while it is inactive.
  panel.gameObject().SetActive(false);
}

void MainMenuBuild::BuildOverlays() {
  engine::Image& blocker = widgets.Plate("Blocker", *canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {4000, 4000}, {0, 0}},
                                         engine::Color::FromBytes(0, 0, 0, 110));
  blocker.sprite = nullptr;
  menu->blocker = &blocker.gameObject();
  blocker.gameObject().SetActive(false);
  engine::Image& blocker2 = widgets.Plate("Blocker2", *canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {4000, 4000}, {0, 0}},
                                          engine::Color::FromBytes(0, 0, 0, 110));
  blocker2.sprite = nullptr;
  menu->blocker2 = &blocker2.gameObject();
  blocker2.gameObject().SetActive(false);

  const auto message = [&](const char* name, const char* text) {
    engine::Image& plate = widgets.Plate(name, *canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {520, 110}, {0, 0}});
    widgets.Label("Text", plate.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {500, 100}, {0, 0}}, text, 26,
                  TextAnchor::MiddleCenter, MenuWidgets::kTextColor, true);
    plate.gameObject().SetActive(false);
    return &plate.gameObject();
  };
  menu->refreshMessage = message("RefreshMessage", "REFRESHING ROOM LIST...");
  menu->connectingMessage = message("ConnectingMessage", "CONNECTING...");
  menu->waitingDataMessage = message("WaitingDataMessage", "LOADING YOUR PROFILE...");
  menu->messageGo = message("MessageBox", "");
  menu->messageText = menu->messageGo->transform().Find("Text")->gameObject().GetComponent<engine::Text>();

  engine::Image& banner = widgets.Plate("ErrorBanner", *canvas, {{0.5f, 1}, {0.5f, 1}, {760, 64}, {0, -80}},
                                        engine::Color::FromBytes(176, 36, 40, 240));
  banner.raycastTarget = false;
  menu->erroMessageText =
      &widgets.Label("ErrorText", banner.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {740, 60}, {0, 0}}, "", 24,
                     TextAnchor::MiddleCenter, MenuWidgets::kTextColor, true);
  menu->errorBanner = &banner.gameObject();
  banner.gameObject().SetActive(false);
}

void MainMenuBuild::BuildDailyBonusWindow() {
  engine::GameObject* root = engine.CreateObject("DailyBonusCanvas");
  auto* canvasComponent = root->AddComponent<engine::Canvas>();
  canvasComponent->referenceResolution = {1280.0f, 720.0f};
  canvasComponent->fitReference = true;
  canvasComponent->sortingOrder = 1;
  engine::Transform& c = root->transform();
  widgets.Label("Heading", c, {{0.5f, 1}, {0.5f, 1}, {800, 60}, {0, -20}}, "DAILY BONUS", 40, TextAnchor::MiddleCenter,
                MenuWidgets::kAccent, true);
  engine::Image& info = widgets.Plate("InfoPlate", c, {{0.5f, 1}, {0.5f, 1}, {1100, 64}, {0, -90}});
  info.raycastTarget = false;
  menu->dailyBonusInfo =
      &widgets.Label("DailyBonusInfo", info.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {1080, 60}, {0, 0}}, "", 22,
                     TextAnchor::MiddleCenter, MenuWidgets::kTextColor, true);
  menu->bonusReward = &widgets.Label("BonusReward", c, {{0.5f, 0}, {0.5f, 0}, {1000, 70}, {0, 110}}, "", 34,
                                     TextAnchor::MiddleCenter, MenuWidgets::kAccent, true);
  widgets.Button("DailyClose", c, {{0.5f, 0}, {0.5f, 0}, {220, 60}, {0, 30}}, "CLOSE",
                 Call(&ConnectMenu::OnCloseDaily));
  menu->dailyBonusesMenu = root;
  root->SetActive(false);
}

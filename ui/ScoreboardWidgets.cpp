// Scoreboard windows.
#include "ui/ScoreboardWidgets.h"

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/RoomController.h"
#include "rules/GameSettings.h"
#include "rules/Politicians.h"
#include "ui/MenuWidgets.h"
#include "ui/Scoreboard.h"

using engine::TextAnchor;
using engine::Vector2;
using Place = MenuWidgets::Place;

namespace {

constexpr float kListWidth = 500.0f;
// The lists end above the result strip (kResultStripAnchorY), room for nine rows.
constexpr float kListHeight = 370.0f;
const Vector2 kCentre{0.5f, 0.5f};
const Vector2 kTop{0.5f, 1.0f};
const engine::Color kRowColor = MenuWidgets::kTextColor;
const engine::Color kLockColor = engine::Color::FromBytes(240, 200, 60, 255);

// Column x positions inside a row or the header line of a list.
constexpr float kDeadX = 8.0f, kNameX = 30.0f, kKillsX = 290.0f, kDeathsX = 360.0f, kPingX = 430.0f;

// The handler of a button, run only while the scoreboard exists.
std::function<void()> On(Scoreboard& board, void (Scoreboard::*operation)()) {
  return [handle = engine::Handle<Scoreboard>(&board), operation] {
    if (handle) (handle.Get()->*operation)();
  };
}

engine::Text& Cell(engine::Engine& engine, engine::Transform& parent, float x, float width, const std::string& text,
                   const engine::Color& color, int size) {
  engine::GameObject* object = engine.CreateObject("Cell", &parent);
  engine::RectTransform& rect = engine::RectTransform::Of(*object);
  rect.SetAnchor({0.0f, 0.5f});
  rect.SetPivot({0.0f, 0.5f});
  rect.SetSize({width, 26.0f});
  rect.SetAnchoredPosition({x, 0.0f});
  auto* cell = object->AddComponent<engine::Text>();
  cell->text = text;
  cell->fontSize = size;
  cell->color = color;
  cell->wrap = false;
  cell->richText = false;
  cell->alignment = TextAnchor::MiddleLeft;
  cell->raycastTarget = false;
  return *cell;
}

// A team's (or the fight's) column: header, column captions and the row list.
engine::GameObject& BuildList(MenuWidgets& ui, engine::Engine& engine, engine::Transform& window, float x,
                              engine::Handle<engine::Text>* header, const engine::Color& headerColor) {
  engine::RectTransform& column = ui.Element("Column", window, {kTop, kTop, {kListWidth, kListHeight}, {x, -80.0f}});
  ui.Plate("Back", column.gameObject().transform(), {kTop, kTop, {kListWidth, kListHeight}, {0, 0}},
           engine::Color::FromBytes(8, 12, 22, 200));
  if (header != nullptr) {
    *header = &ui.Label("Header", column.gameObject().transform(), {kTop, kTop, {kListWidth, 56.0f}, {0, -4}}, "", 26,
                        TextAnchor::MiddleCenter, headerColor, true);
  }
  engine::RectTransform& captions =
      ui.Element("Captions", column.gameObject().transform(), {kTop, kTop, {kListWidth, 26.0f}, {0, -64}});
  const engine::Color dim = MenuWidgets::kDimText;
  Cell(engine, captions.gameObject().transform(), kNameX, 240, "NAME", dim, 16);
  Cell(engine, captions.gameObject().transform(), kKillsX, 70, "KILLS", dim, 16);
  Cell(engine, captions.gameObject().transform(), kDeathsX, 70, "DEATHS", dim, 16);
  Cell(engine, captions.gameObject().transform(), kPingX, 70, "PING", dim, 16);
  engine::RectTransform& rows =
      ui.Element("Rows", column.gameObject().transform(), {kTop, kTop, {kListWidth, kListHeight - 100.0f}, {0, -96}});
  return rows.gameObject();
}

// One of the seven buttons along the bottom of a layout.
engine::Button& BarButton(MenuWidgets& ui, engine::Transform& window, int slot, const std::string& text,
                          std::function<void()> onClick, const engine::Color& color = MenuWidgets::kButton) {
  const float width = 150.0f;
  const float x = -3.0f * (width + 10.0f) + slot * (width + 10.0f);
  return ui.Button(text, window, {{0.5f, 0.0f}, {0.5f, 0.0f}, {width, 50.0f}, {x, 24.0f}}, text, std::move(onClick),
                   color, 18);
}

engine::GameObject& BuildWindow(MenuWidgets& ui, engine::Transform& canvas, const char* name) {
  engine::Image& plate = ui.Plate(name, canvas, {kCentre, kCentre, {1160.0f, 660.0f}, {0, 0}});
  plate.gameObject().SetActive(false);
  return plate.gameObject();
}

void BuildTeamWindow(MenuWidgets& ui, engine::Engine& engine, engine::Transform& canvas, Scoreboard& board) {
  engine::GameObject& window = BuildWindow(ui, canvas, "TDMWindow");
  engine::Transform& w = window.transform();
  board.TDMWindow = &window;
  board.TDMroomInfo = &ui.Label("RoomInfo", w, {kTop, kTop, {1100, 40}, {0, -14}}, "", 24, TextAnchor::MiddleCenter,
                                GameSettings::HUDColor, true);
  board.scrollParent1 = &BuildList(ui, engine, w, -280.0f, &board.TDMTeamA, GameSettings::teamAColor);
  board.scrollParent2 = &BuildList(ui, engine, w, 280.0f, &board.TDMTeamB, GameSettings::teamBColor);
  board.TDMPolName = &ui.Label("PolName", w, {{0.5f, 0.0f}, {0.5f, 0.0f}, {600, 30}, {0, 84}}, "", 20,
                               TextAnchor::MiddleCenter, MenuWidgets::kDimText);
  board.teamAButton = &BarButton(ui, w, 0, "JOIN BLACK", On(board, &Scoreboard::OnTeamAClick), MenuWidgets::kAccent);
  board.teamBButton = &BarButton(ui, w, 1, "JOIN BLUE", On(board, &Scoreboard::OnTeamBClick), MenuWidgets::kAccent);
  board.specTatorButton = &BarButton(ui, w, 2, "SPECTATE", On(board, &Scoreboard::OnSpectClick));
  BarButton(ui, w, 3, "CHARACTER", On(board, &Scoreboard::OnCharSelectClick));
  BarButton(ui, w, 4, "OPTIONS", On(board, &Scoreboard::OnOptionsClick));
  BarButton(ui, w, 5, "LEAVE", On(board, &Scoreboard::OnLeaveClick));
  BarButton(ui, w, 6, "CLOSE", On(board, &Scoreboard::OnCloseClick));
  engine::GameObject* notice =
      &ui.Label("ArmsRaceNotice", w, {{0.5f, 0.0f}, {0.5f, 0.0f}, {900, 30}, {0, 116}},
                "FIRST KILL WITH MELEE WEAPON WINS GAME", 22, TextAnchor::MiddleCenter, kLockColor)
           .gameObject();
  notice->SetActive(false);
  board.firstKillTeamArmMessage = notice;
  engine::Button& offer = ui.Button("OfferButtonTDM", w, {{1, 1}, {1, 1}, {200, 44}, {-16, -12}}, "FREE REWARD",
                                    On(board, &Scoreboard::OnOfferClick), MenuWidgets::kAccent, 18);
  offer.gameObject().SetActive(false);
  board.OfferButtonTDM = &offer.gameObject();
}

void BuildFreeForAllWindow(MenuWidgets& ui, engine::Engine& engine, engine::Transform& canvas, Scoreboard& board) {
  engine::GameObject& window = BuildWindow(ui, canvas, "FFAWindow");
  engine::Transform& w = window.transform();
  board.FFAWindow = &window;
  board.FFAroomInfo = &ui.Label("RoomInfo", w, {kTop, kTop, {1100, 40}, {0, -14}}, "", 24, TextAnchor::MiddleCenter,
                                GameSettings::HUDColor, true);
  board.scrollParent3 = &BuildList(ui, engine, w, 0.0f, &board.FFATeam, MenuWidgets::kTextColor);
  board.FFATeam->fontSize = 20;
  board.FFAPolName = &ui.Label("PolName", w, {{0.5f, 0.0f}, {0.5f, 0.0f}, {600, 30}, {0, 84}}, "", 20,
                               TextAnchor::MiddleCenter, MenuWidgets::kDimText);
  board.joinButton = &BarButton(ui, w, 1, "JOIN FIGHT", On(board, &Scoreboard::OnJoinFFAClick), MenuWidgets::kAccent);
  board.specTatorButton2 = &BarButton(ui, w, 2, "SPECTATE", On(board, &Scoreboard::OnSpectClick));
  BarButton(ui, w, 3, "CHARACTER", On(board, &Scoreboard::OnCharSelectClick));
  BarButton(ui, w, 4, "OPTIONS", On(board, &Scoreboard::OnOptionsClick));
  BarButton(ui, w, 5, "LEAVE", On(board, &Scoreboard::OnLeaveClick));
  BarButton(ui, w, 6, "CLOSE", On(board, &Scoreboard::OnCloseClick));
  engine::Button& offer = ui.Button("OfferButtonFFA", w, {{1, 1}, {1, 1}, {200, 44}, {-16, -12}}, "FREE REWARD",
                                    On(board, &Scoreboard::OnOfferClick), MenuWidgets::kAccent, 18);
  offer.gameObject().SetActive(false);
  board.OfferButtonFFA = &offer.gameObject();
}

void BuildCharacterWindow(MenuWidgets& ui, engine::Engine& engine, engine::Transform& canvas, Scoreboard& board) {
  engine::Image& plate = ui.Plate("SelectCharacter", canvas, {kCentre, kCentre, {620, 460}, {0, 0}});
  engine::Transform& w = plate.gameObject().transform();
  ui.Label("Heading", w, {kTop, kTop, {600, 50}, {0, -12}}, "CHARACTER", 30, TextAnchor::MiddleCenter,
           GameSettings::HUDColor, true);
  // One picture per politician: a head over a suit in the soldier's colours.
  const engine::Color suits[] = {engine::Color::FromBytes(64, 64, 77), engine::Color::FromBytes(140, 38, 38),
                                 engine::Color::FromBytes(107, 102, 92), engine::Color::FromBytes(115, 102, 51)};
  for (size_t i = 0; i < kPoliticians.size(); ++i) {
    engine::RectTransform& figure = ui.Element("Preview", w, {kCentre, kCentre, {120, 160}, {0, 70}});
    engine::GameObject* body = engine.CreateObject("Suit", &figure.gameObject().transform());
    engine::RectTransform::Of(*body).SetSize({110, 90});
    engine::RectTransform::Of(*body).SetAnchoredPosition({0, -35});
    auto* suit = body->AddComponent<engine::Image>();
    suit->sprite = engine::ProceduralSprites::RoundedPlate(64, 64, 18.0f);
    suit->color = suits[i % 4];
    engine::GameObject* head = engine.CreateObject("Head", &figure.gameObject().transform());
    engine::RectTransform::Of(*head).SetSize({56, 56});
    engine::RectTransform::Of(*head).SetAnchoredPosition({0, 40});
    auto* face = head->AddComponent<engine::Image>();
    face->sprite = engine::ProceduralSprites::Circle(64);
    face->color = engine::Color::FromBytes(222, 180, 150);
    figure.gameObject().SetActive(false);
    board.previewPoliticians.emplace_back(&figure.gameObject());
    board.charInfo.push_back(i == 1 ? 2 : 0);  // the second politician is bought in the leader shop
  }
  ui.Button("PolBack", w, {kCentre, kCentre, {56, 56}, {-150, 70}}, "<", On(board, &Scoreboard::OnPolBackClick));
  ui.Button("PolNext", w, {kCentre, kCentre, {56, 56}, {150, 70}}, ">", On(board, &Scoreboard::OnPolNextClick));
  board.PolNameMain = &ui.Label("PolNameMain", w, {kCentre, kCentre, {560, 34}, {0, -36}}, "", 26,
                                TextAnchor::MiddleCenter, MenuWidgets::kTextColor, true);
  board.titleText = &ui.Selector("Title", w, {kCentre, kCentre, {520, 50}, {0, -90}}, "TITLE",
                                 [handle = engine::Handle<Scoreboard>(&board)](int which) {
                                   if (handle) handle->OnTitleButton(which);
                                 });
  board.titleText->text = "NO TITLE";
  engine::GameObject* locked = &ui.Label("Locked", w, {{0.5f, 0.0f}, {0.5f, 0.0f}, {560, 40}, {0, 30}},
                                         "UNLOCK IN THE LEADER SHOP", 22, TextAnchor::MiddleCenter, kLockColor)
                                    .gameObject();
  board.achevmentMessage = locked;
  board.respawnButton = &ui.Button("Select", w, {{0.5f, 0.0f}, {0.5f, 0.0f}, {220, 52}, {0, 24}}, "SELECT",
                                   On(board, &Scoreboard::OnCharSelectBack), MenuWidgets::kAccent)
                             .gameObject();
  plate.gameObject().SetActive(false);
  board.selectCharacterWindow = &plate.gameObject();
}

void BuildOffer(MenuWidgets& ui, engine::Transform& canvas, Scoreboard& board) {
  engine::Image& plate = ui.Plate("OfferMenu", canvas, {kCentre, kCentre, {600, 260}, {0, 0}});
  engine::Transform& w = plate.gameObject().transform();
  ui.Label("Offer", w, {kTop, kTop, {560, 120}, {0, -20}},
           "WATCH A VIDEO FOR EXTRA CASH\nAND DOUBLE HEALTH IN THE NEXT TWO ROUNDS", 22);
  ui.Button("Watch", w, {{0.5f, 0.0f}, {0.5f, 0.0f}, {200, 52}, {-110, 24}}, "WATCH",
            On(board, &Scoreboard::OnWatchVideoClick), MenuWidgets::kAccent);
  ui.Button("NoThanks", w, {{0.5f, 0.0f}, {0.5f, 0.0f}, {200, 52}, {110, 24}}, "NO THANKS",
            [menu = plate.gameObject().handle()] {
              if (menu) menu->SetActive(false);
            });
  plate.gameObject().SetActive(false);
  board.OfferMenu = &plate.gameObject();

  engine::Image& done = ui.Plate("RewardGranted", canvas, {kCentre, kCentre, {600, 120}, {0, 0}});
  ui.Label("Text", done.gameObject().transform(), {kCentre, kCentre, {560, 100}, {0, 0}},
           "REWARD GRANTED: EXTRA CASH AND\nDOUBLE HEALTH FOR TWO ROUNDS", 22, TextAnchor::MiddleCenter,
           GameSettings::drawColor, true);
  done.gameObject().SetActive(false);
  board.callBackRewardMenu = &done.gameObject();
}

}  // namespace

engine::GameObject& BuildScoreRow(engine::Engine& engine, engine::Transform& list, const ScoreRowTexts& texts) {
  engine::GameObject* row = engine.CreateObject("Row", &list);
  engine::RectTransform& rect = engine::RectTransform::Of(*row);
  rect.SetAnchor(kTop);
  rect.SetPivot(kTop);
  rect.SetSize({kListWidth, 28.0f});
  Cell(engine, row->transform(), kDeadX, 20, texts.dead, engine::Color::FromBytes(230, 70, 70), 22);
  Cell(engine, row->transform(), kNameX, 250, texts.name, kRowColor, 20);
  Cell(engine, row->transform(), kKillsX, 70, texts.kills, kRowColor, 20);
  Cell(engine, row->transform(), kDeathsX, 70, texts.deaths, kRowColor, 20);
  Cell(engine, row->transform(), kPingX, 70, texts.ping, MenuWidgets::kDimText, 16);
  return *row;
}

void BuildScoreboard(engine::Engine& engine, engine::Transform& canvas, Scoreboard& board) {
  MenuWidgets ui(engine);
  // The HUD's scoreboard button, right of the round clock and above the windows'
  // top edge: the touch way to the scoreboard (Tab on a keyboard).
  engine::Button& open = ui.Button(
      "ScoreboardButton", canvas, {kTop, kTop, {120, 26}, {190, -2}}, "SCORES",
      [handle = engine::Handle<Scoreboard>(&board)] {
        if (handle && handle->rc) handle->rc->OnShowScroeBoardClick();
      },
      engine::Color::FromBytes(20, 28, 44, 170), 16);
  board.scoreboardButton = &open.gameObject();
  BuildTeamWindow(ui, engine, canvas, board);
  BuildFreeForAllWindow(ui, engine, canvas, board);
  BuildCharacterWindow(ui, engine, canvas, board);
  BuildOffer(ui, canvas, board);
}

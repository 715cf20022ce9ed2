// Template builders. Values that are scene content (sounds, soldier shapes,
// camera settings) are set here.
#include "scenery/MatchTemplates.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/RoomController.h"
#include "match/SoldierTemplate.h"
#include "net/client/NetView.h"
#include "player/FPSMouseLook.h"
#include "player/PlayerNetwork.h"
#include "rules/Politicians.h"
#include "scenery/AchievmentTab.h"
#include "ui/BetweenRoundsAd.h"
#include "ui/ButtonClickSound.h"
#include "ui/BuyMenu.h"
#include "ui/BuyMenuWidgets.h"
#include "ui/MatchMenus.h"
#include "ui/MultiplayerChat.h"
#include "ui/NameLabelStacking.h"
#include "ui/OptionsPanelWidgets.h"
#include "ui/OptionsSettings.h"
#include "ui/RoomUI.h"
#include "ui/RoomUIWidgets.h"
#include "ui/Scoreboard.h"
#include "ui/ScoreboardWidgets.h"
#include "weapons/AmmoSpot.h"
#include "weapons/WeaponTemplates.h"

namespace {

constexpr float kPopupSeconds = 2.0f;

engine::Text& AddText(engine::GameObject& object, const engine::Vector2& anchor, const engine::Vector2& size,
                      int fontSize, const engine::Color& color) {
  engine::RectTransform& rect = engine::RectTransform::Of(object);
  rect.SetAnchor(anchor);
  rect.SetSize(size);
  auto* text = object.AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->color = color;
  text->alignment = engine::TextAnchor::MiddleCenter;
  return *text;
}

// A short-lived interface line (the bad-luck bonus).
engine::GameObject* BuildPopup(engine::Engine& engine, const char* name, const char* text, const engine::Color& color) {
  engine::GameObject* popup = engine.CreateObject(name);
  AddText(*popup, {0.5f, 0.62f}, {400.0f, 60.0f}, 36, color).text = text;
  engine.Destroy(popup, kPopupSeconds);
  return popup;
}

// The leader points awarded: the pop-up removes itself.
engine::GameObject* BuildLeaderPointPopup(engine::Engine& engine) {
  engine::GameObject* popup = engine.CreateObject("LeaderPointPopup");
  engine::Text& text = AddText(*popup, {0.5f, 0.62f}, {400.0f, 60.0f}, 36, {0.2f, 1.0f, 0.3f, 1.0f});
  text.text = "+0";
  popup->AddComponent<AchievmentTab>()->leaderPointText = &text;
  return popup;
}

engine::GameObject* BuildMatchController(engine::Engine& engine) {
  engine::GameObject* root = engine.CreateObject("RoomController");
  root->AddComponent<net::NetView>();
  root->AddComponent<engine::AudioSource>();
  auto* chat = root->AddComponent<MultiplayerChat>();
  chat->winSound = engine::ClipSynth::WinSting();
  chat->lostSound = engine::ClipSynth::LossSting();
  root->AddComponent<OptionsSettings>();
  root->AddComponent<Scoreboard>();
  root->AddComponent<BuyMenu>();
  auto* rc = root->AddComponent<RoomController>();
  root->AddComponent<MatchMenus>();
  root->AddComponent<BetweenRoundsAd>();
  root->AddComponent<NameLabelStacking>();
  for (const Politician& politician : kPoliticians) rc->playerPrefabOptions.emplace_back(politician.templateName);
  rc->playerPrefab = rc->playerPrefabOptions.front();
  rc->buySound = engine::ClipSynth::Purchase();
  rc->cashRegisterSound = engine::ClipSynth::CashRegister();
  rc->leaderPointPrefab = kLeaderPointPopupTemplate;
  rc->badLuckPrefab = kBadLuckPopupTemplate;
  RoomUI& roomUi = AddRoomUI(engine, *root);
  AddButtonClickSound(engine);

  // Root object: only a root canvas covers the screen and draws.
  engine::GameObject* canvas = engine.CreateObject("Canvas");
  auto* menus = canvas->AddComponent<engine::Canvas>();
  menus->referenceResolution = {1280.0f, 720.0f};
  menus->fitReference = true;  // the scoreboard and the buy menu whole on any screen shape
  rc->canvasTransform = canvas;
  auto* options = root->GetComponent<OptionsSettings>();
  auto* board = root->GetComponent<Scoreboard>();
  BuildScoreboard(engine, canvas->transform(), *board);
  board->mainCanvas = &roomUi.mainCanvas->gameObject();
  auto* menu = root->GetComponent<BuyMenu>();
  BuildBuyMenu(engine, canvas->transform(), *menu);
  menu->scoreboard = board;
  options->options = &BuildOptionsPanel(engine, canvas->transform(), *options);
  // The banner's text on a dark plate, in the strip the post-round scoreboard
  // keeps free between its lists and its buttons, so it hides no header or row.
  engine::GameObject* banner = engine.CreateObject("RoundBanner", &canvas->transform());
  engine::RectTransform& bannerRect = engine::RectTransform::Of(*banner);
  bannerRect.SetAnchor({0.5f, kResultStripAnchorY});
  bannerRect.SetSize({640.0f, 72.0f});
  auto* bannerPlate = banner->AddComponent<engine::Image>();
  bannerPlate->sprite = engine::ProceduralSprites::RoundedPlate(128, 64, 18.0f);
  bannerPlate->color = {0.0f, 0.0f, 0.0f, 0.8f};
  bannerPlate->raycastTarget = false;
  engine::GameObject* bannerText = engine.CreateObject("RoundBannerText", &banner->transform());
  chat->winTextWidget = &AddText(*bannerText, {0.5f, 0.5f}, {620.0f, 72.0f}, 28, engine::kWhite);
  chat->banner = banner;
  banner->SetActive(false);

  engine::GameObject* camera = engine.CreateObject("WelcomeCamera", &root->transform());
  camera->AddComponent<engine::Camera>();
  camera->AddComponent<engine::AudioListener>();  // while no soldier of ours is alive
  camera->AddComponent<FPSMouseLook>()->axes = FPSMouseLook::RotationAxes::MouseOrbit;
  rc->welcomeCamera = camera;
  return root;
}

engine::GameObject* BuildBuySpot(engine::Engine& engine) {
  engine::GameObject* root = engine.CreateObject("BuySpot");
  root->layer = engine::LayerMask::kIgnoreRaycastLayer;
  auto* volume = root->AddComponent<engine::BoxCollider>();
  volume->SetSize({3.0f, 3.0f, 3.0f});
  volume->SetCenter({0.0f, 1.5f, 0.0f});
  volume->SetIsTrigger(true);
  root->AddComponent<AmmoSpot>();
  engine::GameObject* crate = engine.CreateObject("AmmoCrate", &root->transform());
  crate->transform().SetLocalPosition({0.0f, 0.4f, 0.0f});
  crate->AddComponent<engine::MeshRenderer>(engine::Mesh::Box({1.2f, 0.8f, 0.8f}),
                                            engine::Material::Create({0.3f, 0.45f, 0.2f, 1.0f}, "AmmoCrate"));
  return root;
}

}  // namespace

void RegisterMatchTemplates(engine::Engine& engine) {
  engine.templates().Register(kMatchControllerTemplate, BuildMatchController);
  engine.templates().Register(kBuySpotTemplate, BuildBuySpot);
  engine.templates().Register(kLeaderPointPopupTemplate, BuildLeaderPointPopup);
  engine.templates().Register(kBadLuckPopupTemplate, [](engine::Engine& e) {
    return BuildPopup(e, "BadLuckPopup", "BAD LUCK BONUS +1000", {1.0f, 0.8f, 0.2f, 1.0f});
  });
  RegisterWeaponTemplates(engine);
  const SoldierLook looks[] = {{{0.25f, 0.25f, 0.3f, 1.0f}, {0.87f, 0.7f, 0.58f, 1.0f}, {0.3f, 0.2f, 0.12f, 1.0f}},
                               {{0.55f, 0.15f, 0.15f, 1.0f}, {0.45f, 0.3f, 0.2f, 1.0f}, {0.08f, 0.06f, 0.05f, 1.0f}},
                               {{0.42f, 0.4f, 0.36f, 1.0f}, {0.92f, 0.76f, 0.66f, 1.0f}, {0.85f, 0.8f, 0.7f, 1.0f}},
                               {{0.45f, 0.4f, 0.2f, 1.0f}, {0.8f, 0.62f, 0.5f, 1.0f}, {0.55f, 0.35f, 0.15f, 1.0f}}};
  for (size_t i = 0; i < kPoliticians.size(); ++i) {
    const Politician politician = kPoliticians[i];
    const SoldierLook look = looks[i];
    engine.templates().Register(std::string(politician.templateName),
                                [politician, look](engine::Engine& e) { return BuildSoldier(e, politician, look); });
  }
}

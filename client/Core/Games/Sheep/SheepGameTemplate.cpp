#include "Core/Games/Sheep/SheepGameTemplate.h"

#include "Core/Records/CustomRule/CustomRuleData.h"
#include "Core/Games/Host/CustomGameHandler.h"
#include "Core/Games/Lobby/MatchingGameLifetimeScope.h"
#include "Core/Games/Sheep/SheepGamePresenter.h"
#include "Core/Services/Widgets/HudNote.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/HudScale.h"
#include "View/UI/SortingOrders.h"

#include "engine/Physics/Collider.h"
#include "engine/Physics/RigidBody.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv {

using dialog_templates::MakeButton;
using dialog_templates::MakeRect;
using dialog_templates::Rect;

std::optional<SheepData> SheepTemplateRecord(SheepType type) {
  const auto n = static_cast<int32_t>(type);
  if (n < 0 || n >= kSheepTypeCount) return std::nullopt;
  SheepData data;
  data.sheepType = type;
  data.woolValue = 1 + n;
  // Every sheep has its price, the white one too: five per step of the list.
  data.buyPrice = 5 * (n + 1);
  return data;
}

SheepController* MakeSheep(SheepType type, engine::SceneObject& parent) {
  const std::optional<SheepData> record = SheepTemplateRecord(type);
  if (!record) return nullptr;
  auto* sheep = engine::SceneObject::Create("Sheep", &parent);
  sheep->SetTag(SheepController::kTag);
  auto* body = sheep->AddComponent<engine::RigidBody>();
  // A sheep's weight: the throw's impulse sends it some 8 m, into a pen, not far off the island.
  body->SetMass(SheepMass);
  sheep->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.8f, 1.2f});
  // The reach within which the player can grab it.
  auto* reach = engine::SceneObject::Create("Reach", sheep)->AddComponent<engine::SphereCollider>();
  reach->SetRadius(1.5f);
  reach->SetTrigger(true);
  engine::SceneObject::Create(SheepController::kWoolName, sheep);
  auto* controller = sheep->AddComponent<SheepController>();
  controller->SetSheepData(*record);
  return controller;
}

namespace {

// The game's column at the top of the view, under the HUD's top row and between its
// side columns at every size (the canvas scales as the HUD's does): the member count
// and the money on the HUD's note plates, and the grab and throw buttons, which take
// turns, beneath them.
constexpr engine::Vector2 kNoteSize{240, 36};
constexpr float kNoteFont = 22;
constexpr float kMembersY = 290;
constexpr float kMoneyY = 250;
// Left of the column's middle: right of it the raid's weapon plate stands beside its
// touch buttons.
constexpr engine::Vector2 kHandButtonAt{-100, 180};
constexpr engine::Vector2 kHandButtonSize{160, 72};

engine::Button* MakeHandButton(const std::string& name, engine::SceneObject* parent, const std::string& key) {
  engine::Button* button = MakeButton(name, parent, kHandButtonAt);
  Rect(&button->object()).SetSizeDelta(kHandButtonSize);
  auto* caption = MakeRect("Text", &button->object());
  dialog_templates::Stretch(caption);
  auto* label = caption->AddComponent<engine::Label>();
  label->SetColor(dialog_templates::kTextColor);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  label->SetRaycastTarget(false);
  caption->AddComponent<LocalizedText>()->SetKey(key);
  button->object().SetActive(false);
  return button;
}

engine::SceneObject* BuildSheepGame(engine::SceneObject* parent) {
  auto* root = engine::SceneObject::Create(std::string(CustomRuleData::GameID_Sheep), parent);
  auto* canvas = MakeRect("SheepCanvas", root);
  canvas->AddComponent<engine::Canvas>()->SetSortingOrder(sorting_order::kLobbyGames);
  canvas->AddComponent<engine::CanvasScaler>()->SetScaleWithScreenSize(kHudReferenceResolution, kHudMatchWidthOrHeight);
  LocalizedText* members = MakeHudNote("MemberCount", canvas, kNoteSize, kNoteFont);
  Rect(&members->object()).SetAnchoredPosition({0, kMembersY});
  members->object().SetActive(false);
  engine::Label* money = MakeHudPlate("CurrentMoney", canvas, kNoteSize, kNoteFont);
  Rect(&money->transform().parent()->object()).SetAnchoredPosition({0, kMoneyY});
  engine::Button* grab = MakeHandButton("GrabButton", canvas, "SHEEP_GRAB");
  engine::Button* toss = MakeHandButton("ThrowButton", canvas, "SHEEP_THROW");

  auto* view = root->AddComponent<SheepGameView>();
  view->SetParts(money, grab, toss);
  view->SetMemberCountText(members);
  auto* shop = engine::SceneObject::Create("SheepShop", root)->AddComponent<SheepShopPresenter>();
  auto* ws = engine::SceneObject::Create("SheepWS", root)->AddComponent<SheepWSPresenter>();
  ws->SetMatchingGameView(view);
  auto* presenter = root->AddComponent<SheepGamePresenter>();
  presenter->SetParts(view, shop, ws);
  presenter->SetSheepTemplates(MakeSheep, SheepTemplateRecord);
  root->AddComponent<MatchingGameLifetimeScope>();
  return root;
}

}  // namespace

void RegisterSheepGameTemplate(engine::AssetRegistry& registry) {
  registry.RegisterTemplate(CustomGameHandler::TemplateAddress(CustomRuleData::GameID_Sheep), BuildSheepGame);
}

}  // namespace hv

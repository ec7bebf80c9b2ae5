#include "Core/Games/Sheep/SheepGameTemplate.h"

#include "Core/Records/CustomRule/CustomRuleData.h"
#include "Core/Games/Host/CustomGameHandler.h"
#include "Core/Games/Lobby/MatchingGameLifetimeScope.h"
#include "Core/Games/Sheep/SheepGamePresenter.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"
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

engine::Label* MakeLabel(const std::string& name, engine::SceneObject* parent, engine::Vector2 at) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta({400, 80});
  Rect(o).SetAnchoredPosition(at);
  auto* label = o->AddComponent<engine::Label>();
  label->SetColor(dialog_templates::kTextColor);
  label->SetRaycastTarget(false);
  return label;
}

engine::SceneObject* BuildSheepGame(engine::SceneObject* parent) {
  auto* root = engine::SceneObject::Create(std::string(CustomRuleData::GameID_Sheep), parent);
  auto* canvas = MakeRect("SheepCanvas", root);
  canvas->AddComponent<engine::Canvas>()->SetSortingOrder(sorting_order::kLobbyGames);
  auto* members = MakeLabel("MemberCount", canvas, {0, 300});
  engine::Label* money = MakeLabel("CurrentMoney", canvas, {0, 240});
  engine::Button* grab = MakeButton("GrabButton", canvas, {300, -300});
  engine::Button* toss = MakeButton("ThrowButton", canvas, {300, -300});
  MakeLabel("Text", &grab->object(), {0, 0})->object().AddComponent<LocalizedText>()->SetKey("SHEEP_GRAB");
  MakeLabel("Text", &toss->object(), {0, 0})->object().AddComponent<LocalizedText>()->SetKey("SHEEP_THROW");
  grab->object().SetActive(false);
  toss->object().SetActive(false);
  members->object().SetActive(false);

  auto* view = root->AddComponent<SheepGameView>();
  view->SetParts(money, grab, toss);
  view->SetMemberCountText(members->object().AddComponent<LocalizedText>());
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

/*
 * Registers one factory per custom game, keyed by the address made from its game id. The battle
 * royal and the death race share one path: BuildLobbyGame creates the root, has BuildLobbyView add
 * the canvas and the view, then adds the presenter and the scope. The sheep, kunai, raid and craft
 * games register through functions of their own, and the remaining id gets a bare root.
 */
#include "Core/Games/Templates/CustomGameTemplates.h"

#include "Core/Records/CustomRule/CustomRuleData.h"
#include "Core/Games/BattleRoyal/BattleRoyalPresenter.h"
#include "Core/Games/Host/CustomGameHandler.h"
#include "Core/Games/DeathRace/DeathRacePresenter.h"
#include "Core/Games/Lobby/MatchingGameLifetimeScope.h"
#include "Core/Games/Craft/NovimCraftTemplate.h"
#include "Core/Games/Kunai/KunaiGameTemplate.h"
#include "Core/Games/Raid/RaidBattleTemplate.h"
#include "Core/Games/Sheep/SheepGameTemplate.h"
#include "Core/Services/Widgets/HudNote.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/HudScale.h"
#include "View/UI/SortingOrders.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv {

namespace {

using dialog_templates::MakeRect;
using dialog_templates::Rect;

// A 600 by 80 caption placed relative to its parent. It is no raycast target, so it does not take
// touches meant for what lies beneath it.
engine::SceneObject* MakeText(const std::string& name, engine::SceneObject* parent, engine::Vector2 at,
                              const std::string& text = "") {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta({600, 80});
  Rect(o).SetAnchoredPosition(at);
  auto* label = o->AddComponent<engine::Label>();
  label->SetColor(dialog_templates::kTextColor);
  label->SetRaycastTarget(false);
  label->SetText(text);
  return o;
}

// The lobby view's parts on a canvas of their own, scaled as the area's HUD is: the
// member count, the waiting seconds and the host's mark in a centred column at the top,
// clear of the HUD's buttons and of the raid's parts below it; the start caption and
// the win panel in the middle.
template <class View>
View* BuildLobbyView(engine::SceneObject* root) {
  auto* canvas = MakeRect("LobbyCanvas", root);
  canvas->AddComponent<engine::Canvas>()->SetSortingOrder(sorting_order::kLobbyGames);
  canvas->AddComponent<engine::CanvasScaler>()->SetScaleWithScreenSize(kHudReferenceResolution, kHudMatchWidthOrHeight);
  LocalizedText* members = MakeHudNote("MemberCount", canvas, {240, 36}, 22);
  LocalizedText* waiting = MakeHudNote("WaitingTime", canvas, {240, 36}, 22);
  LocalizedText* host = MakeHudNote("HostView", canvas, {240, 36}, 22, "LOBBY_HOST");
  // The lines go at y 290, 250 and 210; being 36 high and 40 apart, they leave a gap of 4 between
  // them.
  float y = 290;
  for (LocalizedText* line : {members, waiting, host}) {
    Rect(&line->object()).SetAnchoredPosition({0, y});
    y -= 40;
  }
  auto* start = MakeText("StartText", canvas, {0, 0}, "START!");
  auto* win = MakeRect("WinView", canvas);
  Rect(win).SetSizeDelta({700, 300});
  win->AddComponent<engine::Image>()->SetColor(dialog_templates::kBodyColor);
  // The caption is a child of the panel, so switching the panel on or off takes the text with it.
  MakeText("WinText", win, {0, 0}, "WIN!");
  auto* view = root->AddComponent<View>();
  view->SetParts(&host->object(), start, win);
  view->SetMemberCountText(members);
  view->SetWaitingTimeText(waiting);
  // The three lines start hidden, so none of them shows before it is switched on. The start
  // caption and the win panel are not switched off here, only handed to SetParts.
  for (LocalizedText* line : {members, waiting, host}) line->object().SetActive(false);
  return view;
}

// The order matters: the view comes first because the presenter is handed it, and the scope comes
// last so that both components are already on the root when it injects them. The root bears the
// game id as its name.
template <class Presenter, class View>
engine::SceneObject* BuildLobbyGame(engine::SceneObject* parent, std::string_view gameId) {
  auto* root = engine::SceneObject::Create(std::string(gameId), parent);
  View* view = BuildLobbyView<View>(root);
  root->AddComponent<Presenter>()->SetMatchingGameView(view);
  root->AddComponent<MatchingGameLifetimeScope>();
  return root;
}

}  // namespace

void RegisterCustomGameTemplates(engine::AssetRegistry& registry) {
  registry.RegisterTemplate(CustomGameHandler::TemplateAddress(CustomRuleData::GameID_BattleRoyal),
                            [](engine::SceneObject* parent) {
                              return BuildLobbyGame<BattleRoyalPresenter, BattleRoyalView>(
                                  parent, CustomRuleData::GameID_BattleRoyal);
                            });
  registry.RegisterTemplate(CustomGameHandler::TemplateAddress(CustomRuleData::GameID_DeathRace),
                            [](engine::SceneObject* parent) {
                              return BuildLobbyGame<DeathRacePresenter, DeathRaceView>(
                                  parent, CustomRuleData::GameID_DeathRace);
                            });
  RegisterSheepGameTemplate(registry);
  RegisterKunaiGameTemplate(registry);
  RegisterRaidBattleTemplate(registry);
  RegisterNovimCraftTemplate(registry);
  // An id listed here gets an empty root. The factory runs after the loop has ended, so it
  // captures the id by value; that copies only the view, so the characters behind a listed id must
  // live as long as the registration.
  for (std::string_view id : {CustomRuleData::GameID_QuarryKnights}) {
    registry.RegisterTemplate(CustomGameHandler::TemplateAddress(id), [id](engine::SceneObject* parent) {
      return engine::SceneObject::Create(std::string(id), parent);
    });
  }
}

}  // namespace hv

/*
 * Builds the raid battle's object tree in code and registers it as a template under the game's
 * address. BuildRaidBattle makes the HUD, the throw arc and the attack handlers first, then hands
 * the HUD parts to the view and adds the presenter. The registered builder adds the lifetime scope
 * on top, so a tree built directly through BuildRaidBattle comes without injection.
 */
#include "Core/Game/Raid/RaidBattleTemplate.h"

#include "Core/Data/CustomRule/CustomRuleData.h"
#include "Core/Game/CustomGameHandler.h"
#include "Core/Game/Raid/AttackInfoTable.h"
#include "Core/Game/Raid/Bomb/RaidBattleBombHandler.h"
#include "Core/Game/Raid/Bomb/RaidBattleProjectileTemplates.h"
#include "Core/Game/Raid/Meteor/RaidBattleMeteorHandler.h"
#include "Core/Game/Raid/Minion/RaidBattleMinionTemplate.h"
#include "Core/Game/Raid/Minion/RaidBattleSummonHandler.h"
#include "Core/Game/Raid/RaidBattleDamageValueEffectHandler.h"
#include "Core/Game/Raid/RaidBattleMeleeHandler.h"
#include "Core/Game/Raid/RaidBattlePresenter.h"
#include "Core/Game/Raid/RaidBattleView.h"
#include "Core/Views/EasyFadeUIView.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Render/LineRenderer.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/RectTransform.h"

#include <string>
#include <vector>

namespace hv {

namespace {

using dialog_templates::MakeRect;
using dialog_templates::Rect;

// Makes a label in a fixed box of 400 by 90. Raycasts are off so that the text does not catch
// touches meant for what lies behind it.
engine::Label* MakeLabel(const std::string& name, engine::SceneObject* parent, engine::Vector2 at,
                         const std::string& text, float size) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta({400, 90});
  Rect(o).SetAnchoredPosition(at);
  auto* label = o->AddComponent<engine::Label>();
  label->SetRaycastTarget(false);
  label->SetFontSize(size);
  label->SetText(text);
  return label;
}

// One damage number: a label that fades as a group; off until shown.
RaidBattleDamageValueEffect* MakeDamageNumber(engine::SceneObject* parent) {
  auto* o = MakeRect("DamageValue", parent);
  Rect(o).SetSizeDelta({240, 90});
  o->AddComponent<engine::CanvasGroup>();
  auto* fade = o->AddComponent<EasyFadeUIView>();
  engine::Label* label = MakeLabel("Value", o, {0, 0}, "", RaidBattleDamageValueEffect::kNormalFontSize);
  label->SetColor({1.f, 0.85f, 0.2f, 1.f});
  auto* effect = o->AddComponent<RaidBattleDamageValueEffect>();
  effect->SetParts(fade, label);
  // This object serves as the pool's template, so it must stay inactive or an empty number would
  // lie on the HUD.
  o->SetActive(false);
  return effect;
}

}  // namespace

// Returns the root, which the caller places under parent. The order matters: parts are made before
// the view and presenter that use them.
engine::SceneObject* BuildRaidBattle(engine::SceneObject* parent) {
  auto* root = engine::SceneObject::Create(std::string(CustomRuleData::GameID_RaidBattle), parent);

  // The HUD: under the lobby games' canvases, over the world.
  auto* canvas = MakeRect("RaidCanvas", root);
  canvas->AddComponent<engine::Canvas>()->SetSortingOrder(55);
  auto* base = MakeRect("BaseCanvasGroup", canvas);
  dialog_templates::Stretch(base);
  base->AddComponent<engine::CanvasGroup>();
  auto* damage = MakeRect("DamageImage", base);
  dialog_templates::Stretch(damage);
  auto* overlay = damage->AddComponent<engine::Image>();
  // Red with alpha 0: the overlay covers the whole screen but is invisible until its alpha is
  // raised. It takes no raycasts, since it would otherwise block the entire HUD.
  overlay->SetColor({0.9f, 0.05f, 0.05f, 0.f});
  overlay->SetRaycastTarget(false);
  engine::Label* jumps = MakeLabel("JumpCount", base, {-480, 300}, "", 40);
  jumps->object().SetActive(false);
  engine::Label* sword = MakeLabel("AttackIcon_Melee", base, {480, -300}, "SWORD", 40);
  // Lies on the same spot as the sword icon, so only one of the two may be active; the sword is
  // shown at the start.
  engine::Label* bomb = MakeLabel("AttackIcon_Bomb", base, {480, -300}, "BOMB", 40);
  bomb->object().SetActive(false);
  auto* numbers = MakeRect("DamageValues", base);
  dialog_templates::Stretch(numbers);
  auto* numberPool = numbers->AddComponent<RaidBattleDamageValueEffectHandler>();
  numberPool->SetCanvas(canvas->GetComponent<engine::Canvas>());
  // The template is a child of the stretched numbers object, so it lives and dies with its pool.
  numberPool->SetTemplate(MakeDamageNumber(numbers));

  auto* arc = engine::SceneObject::Create("ThrowArc", root);
  auto* line = arc->AddComponent<engine::LineRenderer>();
  line->SetWidths(0.05f, 0.05f);
  // The arc's points are world positions, so the place of the ThrowArc object does not shift them.
  // The line stays disabled until there is an aim to draw.
  line->SetUseWorldSpace(true);
  line->SetEnabled(false);

  auto* melee = engine::SceneObject::Create("MeleeHandler", root)->AddComponent<RaidBattleMeleeHandler>();
  melee->SetAttackInfoMasterData(DefaultAttackInfoMasterData());
  BuildBombParts(*engine::SceneObject::Create("BombHandler", root)->AddComponent<RaidBattleBombHandler>());
  BuildMeteorParts(*engine::SceneObject::Create("MeteorHandler", root)->AddComponent<RaidBattleMeteorHandler>());
  auto* summon = engine::SceneObject::Create("SummonHandler", root)->AddComponent<RaidBattleSummonHandler>();
  // The minion template is built beneath the summon handler, so both are destroyed together.
  summon->SetMinionTemplate(BuildMinionTemplate(&summon->object()));

  auto* view = root->AddComponent<RaidBattleView>();
  view->canvas = engine::Ref<engine::SceneObject>(canvas);
  view->baseCanvasGroup = engine::Ref<engine::SceneObject>(base);
  view->damageImage = engine::Ref<engine::Image>(overlay);
  view->jumpCountText = engine::Ref<engine::Label>(jumps);
  view->lineRenderer = engine::Ref<engine::LineRenderer>(line);
  // Groups attack types by the icon they light up: eight melee types share the sword, and the
  // bullet types share the bomb. A type in neither group has no icon, so a new melee type has to
  // be added to this list.
  view->attackIcons = {
      {{AttackType::DozerozSword, AttackType::SakuyaSword, AttackType::XiaolangSword, AttackType::ContinuousSword,
        AttackType::ContinuousAxe, AttackType::ContinuousSpear, AttackType::ContinuousHammer,
        AttackType::ContinuousTwinSword},
       engine::Ref<engine::SceneObject>(&sword->object())},
      {AttackTypeExtension::BulletAttackTypes(), engine::Ref<engine::SceneObject>(&bomb->object())},
  };
  // Added after the view and the handlers, so all of them exist on the tree by the time the
  // presenter arrives.
  root->AddComponent<RaidBattlePresenter>();
  return root;
}

// Call this before the game is requested by its address. The address comes from the same game ID
// that names the root, and each request builds a new tree.
void RegisterRaidBattleTemplate(engine::AssetRegistry& registry) {
  registry.RegisterTemplate(CustomGameHandler::TemplateAddress(CustomRuleData::GameID_RaidBattle),
                            [](engine::SceneObject* parent) {
                              engine::SceneObject* root = BuildRaidBattle(parent);
                              // Last: it injects the root's parts from the scopes above.
                              root->AddComponent<RaidBattleLifetimeScope>();
                              return root;
                            });
}

}  // namespace hv

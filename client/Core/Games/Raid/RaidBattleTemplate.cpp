#include "Core/Games/Raid/RaidBattleTemplate.h"

#include "Core/Records/CustomRule/CustomRuleData.h"
#include "Core/Games/Host/CustomGameHandler.h"
#include "Core/Games/Raid/AttackAndEmoteListController.h"
#include "Core/Games/Raid/AttackInfoTable.h"
#include "Core/Games/Raid/RaidBattleInputHandlerPC.h"
#include "Core/Games/Raid/Bomb/RaidBattleBombHandler.h"
#include "Core/Games/Raid/Bomb/RaidBattleProjectileTemplates.h"
#include "Core/Games/Raid/Meteor/RaidBattleMeteorHandler.h"
#include "Core/Games/Raid/Minion/RaidBattleMinionTemplate.h"
#include "Core/Games/Raid/Minion/RaidBattleSummonHandler.h"
#include "Core/Games/Raid/QKBattlePresenter.h"
#include "Core/Games/Raid/RaidBattleDamageValueEffectHandler.h"
#include "Core/Games/Raid/RaidBattleMeleeHandler.h"
#include "Core/Games/Raid/RaidBattlePresenter.h"
#include "Core/Games/Raid/RaidBattleView.h"
#include "Core/Players/Input/InputButton.h"
#include "Core/Players/Input/MobileInputView.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/Services/Widgets/HudNote.h"
#include "Localize/LocalizedText.h"
#include "View/UI/ButtonArt.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/HudScale.h"
#include "View/UI/SafeArea.h"
#include "View/UI/SortingOrders.h"

#include "engine/Render/LineRenderer.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Mask.h"
#include "engine/UI/RecyclingListView.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"
#include "engine/UI/ScrollView.h"

#include <string>
#include <string_view>
#include <vector>

namespace hv {

namespace {

using dialog_templates::MakeRect;
using dialog_templates::Rect;

constexpr std::string_view kSwordGlyph = "Packages/com.halvern.view/Runtime/Sprites/AutoRegistered/UI/Hud/icon_sword.png";
constexpr std::string_view kBombGlyph = "Packages/com.halvern.view/Runtime/Sprites/AutoRegistered/UI/Hud/icon_bomb.png";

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
  o->SetActive(false);
  return effect;
}

// `o` at `size`, its centre `at` from the bottom-right corner of its parent.
void PinBottomRight(engine::SceneObject* o, engine::Vector2 size, engine::Vector2 at) {
  Rect(o).SetAnchors({1, 0}, {1, 0});
  Rect(o).SetSizeDelta(size);
  Rect(o).SetAnchoredPosition(at);
}

// Keeps a part beside the touch buttons while they show (in a place of its own on an
// upright screen, where the open chat takes the foot) and in its place in the HUD's grid
// while they do not (keyboard and mouse), so that it never stands alone in the middle of
// the view. Each place is an anchor of the parent and an offset from it.
class BesideTouchControls : public engine::Behaviour {
 public:
  struct Place {
    engine::Vector2 anchor;
    engine::Vector2 at;
  };
  HV_CLONEABLE(BesideTouchControls)
  void SetPlaces(engine::SceneObject* touchControls, Place withThem, Place withThemUpright, Place without) {
    touchControls_ = touchControls;
    withThem_ = withThem;
    withThemUpright_ = withThemUpright;
    without_ = without;
  }

 protected:
  void OnStart() override { Put(); }
  void OnUpdate() override { Put(); }

 private:
  void Put() {
    auto* controls = touchControls_.Get();
    const bool touch = controls != nullptr && controls->IsActiveSelf();
    const bool upright = engine::Screen::width() < engine::Screen::height();
    const Place& place = !touch ? without_ : upright ? withThemUpright_ : withThem_;
    auto& rect = Rect(&object());
    if (!(rect.anchorMin() == place.anchor) || !(rect.anchorMax() == place.anchor)) rect.SetAnchors(place.anchor, place.anchor);
    if (!(rect.anchoredPosition() == place.at)) rect.SetAnchoredPosition(place.at);
  }

  engine::Ref<engine::SceneObject> touchControls_;
  Place withThem_, withThemUpright_, without_;
};

// The weapon in hand, in the HUD's own style: a framed tile with the weapon's glyph over
// its name, as the HUD's captioned buttons are; it takes no taps.
engine::SceneObject* MakeWeaponIcon(const std::string& name, engine::SceneObject* parent, std::string_view glyph,
                                    const std::string& captionKey) {
  auto* tile = MakeRect(name, parent);
  Rect(tile).SetSizeDelta({kHudButtonSize, kHudButtonSize});
  auto* image = tile->AddComponent<engine::Image>();
  image->SetColor(dialog_templates::kButtonColor);
  image->SetRaycastTarget(false);
  auto* caption = MakeRect("Text", tile);
  dialog_templates::Stretch(caption);
  auto* label = caption->AddComponent<engine::Label>();
  label->SetColor(engine::Color::White());
  label->SetFontSize(20);
  label->SetRaycastTarget(false);
  auto* text = caption->AddComponent<LocalizedText>();
  text->SetTextLabel(label);
  text->SetKey(captionKey);
  button_art::DecorateTile(image, glyph, button_art::kButtonFrame);
  return tile;
}

engine::Button* MakeTextButton(const std::string& name, engine::SceneObject* parent, engine::Vector2 at,
                               const std::string& text, engine::Vector2 size = {200, 80}, float fontSize = 30) {
  engine::Button* button = dialog_templates::MakeButton(name, parent, at);
  Rect(&button->object()).SetSizeDelta(size);
  engine::Label* label = MakeLabel("Text", &button->object(), {0, 0}, text, fontSize);
  Rect(&label->object()).SetSizeDelta(size);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  return button;
}

// One scrolling list of attacks (or emotes) with its row template: a name and a marker
// that shows on the selected row.
AttackAndEmoteListController* MakeAttackList(const std::string& name, engine::SceneObject* parent, engine::Vector2 at) {
  const engine::Vector2 size{260, 300};
  auto* list = MakeRect(name, parent);
  Rect(list).SetSizeDelta(size);
  Rect(list).SetAnchoredPosition(at);
  auto* viewport = MakeRect("Viewport", list);
  Rect(viewport).SetSizeDelta(size);
  viewport->AddComponent<engine::Image>()->SetColor({0.08f, 0.08f, 0.12f, 0.55f});
  viewport->AddComponent<engine::Mask>();
  auto* content = MakeRect("Content", viewport);
  auto* contentRect = engine::RectTransform::Of(content);
  contentRect->SetAnchors({0, 1}, {1, 1});
  contentRect->SetPivot({0.5f, 1});
  contentRect->SetSizeDelta({0, 0});
  auto* scroll = list->AddComponent<engine::ScrollView>();
  scroll->SetViewport(engine::RectTransform::Of(viewport));
  scroll->SetContent(contentRect);
  scroll->SetHorizontal(false);
  auto* recycler = list->AddComponent<engine::RecyclingListView>();

  auto* row = MakeRect("Row", list);
  Rect(row).SetSizeDelta({size.x, AttackAndEmoteListController::kCellSize});
  row->AddComponent<engine::Image>()->SetColor({0.25f, 0.3f, 0.42f, 0.9f});
  auto* button = row->AddComponent<engine::Button>();
  auto* selector = MakeRect("Selector", row);
  Rect(selector).SetSizeDelta({16, 40});
  Rect(selector).SetAnchoredPosition({-size.x / 2 + 14, 0});
  auto* mark = selector->AddComponent<engine::Image>();
  mark->SetColor({1.f, 0.85f, 0.2f, 1.f});
  mark->SetRaycastTarget(false);
  selector->SetActive(false);
  engine::Label* text = MakeLabel("Text", row, {10, 0}, "", 28);
  Rect(&text->object()).SetSizeDelta({size.x - 40, AttackAndEmoteListController::kCellSize});
  row->AddComponent<AttackAndEmoteListCell>()->SetParts(text, button, selector);
  row->SetActive(false);

  auto* controller = list->AddComponent<AttackAndEmoteListController>();
  controller->SetScroller(recycler, row);
  return controller;
}

}  // namespace

engine::SceneObject* BuildRaidBattle(engine::SceneObject* parent) {
  auto* root = engine::SceneObject::Create(std::string(CustomRuleData::GameID_RaidBattle), parent);

  // The HUD: over the area's HUD bar, under its open panels and the lobby games'
  // canvases. Scaled and kept in the safe area as the area's HUD is, so that its parts
  // stay clear of that HUD's buttons.
  auto* canvas = MakeRect("RaidCanvas", root);
  canvas->AddComponent<engine::Canvas>()->SetSortingOrder(sorting_order::kGameControls);
  canvas->AddComponent<engine::CanvasScaler>()->SetScaleWithScreenSize(kHudReferenceResolution, kHudMatchWidthOrHeight);
  canvas->AddComponent<engine::CanvasRaycaster>();  // the lists and touch buttons take taps
  auto* base = MakeRect("BaseCanvasGroup", canvas);
  dialog_templates::Stretch(base);
  base->AddComponent<engine::CanvasGroup>();
  // The red wash of a hit tints the world only: a canvas of its own under the area's
  // HUD, so that the HUD's buttons and texts keep their colours.
  auto* damage = MakeRect("DamageImage", root);
  damage->AddComponent<engine::Canvas>()->SetSortingOrder(sorting_order::kDamageWash);
  damage->AddComponent<engine::CanvasScaler>()->SetScaleWithScreenSize(kHudReferenceResolution, kHudMatchWidthOrHeight);
  auto* overlay = damage->AddComponent<engine::Image>();
  overlay->SetColor({0.9f, 0.05f, 0.05f, 0.f});
  overlay->SetRaycastTarget(false);
  auto* safe = MakeRect("SafeArea", base);
  dialog_templates::Stretch(safe);
  safe->AddComponent<SafeArea>();
  // The raid's own parts sit right of the screen's middle, above the chat panel's top and
  // left of the HUD's right column, the one stretch that is free in every orientation.
  engine::Label* jumps = MakeLabel("JumpCount", safe, {0, 0}, "", 24);
  PinBottomRight(&jumps->object(), {150, 28}, {-199, 590});
  jumps->object().SetActive(false);
  // The weapon in hand (placed below, by the touch buttons).
  engine::SceneObject* sword = MakeWeaponIcon("AttackIcon_Melee", safe, kSwordGlyph, "RAID_WEAPON_SWORD");
  engine::SceneObject* bomb = MakeWeaponIcon("AttackIcon_Bomb", safe, kBombGlyph, "RAID_WEAPON_BOMB");
  bomb->SetActive(false);
  // The local player's defeat, over the middle of the view while the death plays: what
  // happened on a large plate, and what comes next beneath it. Just above the middle,
  // over the falling player, it stays clear of the HUD's top rows at every size.
  auto* notice = MakeRect("DefeatNotice", safe);
  Rect(notice).SetSizeDelta({560, 130});
  Rect(notice).SetAnchoredPosition({0, 60});
  LocalizedText* defeated = MakeHudNote("DefeatTitle", notice, {360, 72}, 44, "RAID_DEFEATED_TITLE");
  Rect(&defeated->object()).SetAnchoredPosition({0, 29});
  LocalizedText* comesBack = MakeHudNote("DefeatDetail", notice, {560, 44}, 24, "RAID_DEFEATED_DETAIL");
  Rect(&comesBack->object()).SetAnchoredPosition({0, -43});
  notice->SetActive(false);
  auto* numbers = MakeRect("DamageValues", base);
  dialog_templates::Stretch(numbers);
  auto* numberPool = numbers->AddComponent<RaidBattleDamageValueEffectHandler>();
  numberPool->SetCanvas(canvas->GetComponent<engine::Canvas>());
  numberPool->SetTemplate(MakeDamageNumber(numbers));

  // The attack and emote lists, opened by their button; the panel shows only for a
  // character with more than two attacks.
  auto* lists = MakeRect("AttackAndEmote", safe);
  dialog_templates::Stretch(lists);
  lists->AddComponent<engine::CanvasGroup>();
  auto* listsFade = lists->AddComponent<EasyFadeUIView>();
  engine::Button* listButton = MakeTextButton("AttackAndEmoteListButton", lists, {0, 0}, "ATTACKS", {176, 44}, 26);
  PinBottomRight(&listButton->object(), {176, 44}, {-500, 478});
  auto* scroller = MakeRect("AttackAndEmoteScroller", lists);
  dialog_templates::Stretch(scroller);
  scroller->AddComponent<engine::CanvasGroup>();
  auto* scrollerFade = scroller->AddComponent<EasyFadeUIView>();
  AttackAndEmoteListController* attackList = MakeAttackList("AttackList", scroller, {-500, 100});
  AttackAndEmoteListController* emoteList = MakeAttackList("EmoteList", scroller, {-230, 100});

  // Touch buttons: read only when the input settings choose the touch controls.
  auto* mobileObject = MakeRect("RaidMobileInput", safe);
  dialog_templates::Stretch(mobileObject);
  auto* mobile = mobileObject->AddComponent<MobileInputView>();
  engine::Button* attackButton = MakeTextButton("RaidAttackButton", mobileObject, {0, 0}, "ATTACK", {150, 110});
  PinBottomRight(&attackButton->object(), {150, 110}, {-199, 517});
  auto* attackInput = attackButton->object().AddComponent<InputButton>();
  attackInput->SetActionName(std::string(RaidBattleInputHandlerPC::Attack));
  mobile->InputButtons.emplace_back(attackInput);
  engine::Button* changeButton = MakeTextButton("RaidChangeWeaponButton", mobileObject, {0, 0}, "CHANGE", {110, 68}, 24);
  PinBottomRight(&changeButton->object(), {110, 68}, {-337, 496});
  auto* changeInput = changeButton->object().AddComponent<InputButton>();
  changeInput->SetActionName(std::string(RaidBattleInputHandlerPC::ChangeWeapon));
  mobile->InputButtons.emplace_back(changeInput);
  changeButton->object().SetActive(false);
  mobileObject->SetActive(false);
  // With the touch buttons, under the change of weapon, right of the open chat; upright,
  // where the chat spans the foot and the creative world's tools the row above the
  // buttons, right of the attack button, under the HUD's right column. Without them, in the
  // HUD's second column from the right, in its fifth row: free at either shape of screen
  // (the bubbles' button of an upright one stands higher).
  const BesideTouchControls::Place byTheButtons{{1, 0}, {-337, 410}};
  const BesideTouchControls::Place byTheButtonsUpright{{1, 0}, {-(kHudMargin + kHudButtonSize / 2), 552}};
  const BesideTouchControls::Place inTheGrid{
      {1, 1}, {-(kHudMargin + kHudStep + kHudButtonSize / 2), -(kHudMargin + 4 * kHudStep + kHudButtonSize / 2)}};
  for (engine::SceneObject* icon : {sword, bomb}) {
    icon->AddComponent<BesideTouchControls>()->SetPlaces(mobileObject, byTheButtons, byTheButtonsUpright, inTheGrid);
  }

  auto* arc = engine::SceneObject::Create("ThrowArc", root);
  auto* line = arc->AddComponent<engine::LineRenderer>();
  line->SetWidths(0.05f, 0.05f);
  line->SetUseWorldSpace(true);
  line->SetEnabled(false);

  auto* melee = engine::SceneObject::Create("MeleeHandler", root)->AddComponent<RaidBattleMeleeHandler>();
  melee->SetAttackInfoMasterData(DefaultAttackInfoMasterData());
  BuildBombParts(*engine::SceneObject::Create("BombHandler", root)->AddComponent<RaidBattleBombHandler>());
  BuildMeteorParts(*engine::SceneObject::Create("MeteorHandler", root)->AddComponent<RaidBattleMeteorHandler>());
  auto* summon = engine::SceneObject::Create("SummonHandler", root)->AddComponent<RaidBattleSummonHandler>();
  summon->SetMinionTemplate(BuildMinionTemplate(&summon->object()));
  // The fortress battle that summons the waves; beside the handler it summons through.
  engine::SceneObject::Create("FortressBattle", root)->AddComponent<QKBattlePresenter>();

  auto* view = root->AddComponent<RaidBattleView>();
  view->canvas = engine::Ref<engine::SceneObject>(canvas);
  view->baseCanvasGroup = engine::Ref<engine::SceneObject>(base);
  view->damageImage = engine::Ref<engine::Image>(overlay);
  view->impulseSource = engine::Ref<engine::CameraImpulseSource>(root->AddComponent<engine::CameraImpulseSource>());
  view->jumpCountText = engine::Ref<engine::Label>(jumps);
  view->defeatNotice = engine::Ref<engine::SceneObject>(notice);
  view->lineRenderer = engine::Ref<engine::LineRenderer>(line);
  view->attackListController = engine::Ref<AttackAndEmoteListController>(attackList);
  view->emoteListController = engine::Ref<AttackAndEmoteListController>(emoteList);
  view->changeWeaponButton = engine::Ref<engine::SceneObject>(&changeButton->object());
  view->attackAndEmoteListButton = engine::Ref<engine::Button>(listButton);
  view->attackAndEmoteScrollerUIView = engine::Ref<EasyFadeUIView>(scrollerFade);
  view->attackAndEmoteUIView = engine::Ref<EasyFadeUIView>(listsFade);
  view->attackIcons = {
      {{AttackType::DozerozSword, AttackType::SakuyaSword, AttackType::XiaolangSword, AttackType::ContinuousSword,
        AttackType::ContinuousAxe, AttackType::ContinuousSpear, AttackType::ContinuousHammer,
        AttackType::ContinuousTwinSword},
       engine::Ref<engine::SceneObject>(sword)},
      {AttackTypeExtension::BulletAttackTypes(), engine::Ref<engine::SceneObject>(bomb)},
  };
  root->AddComponent<RaidBattlePresenter>();
  return root;
}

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

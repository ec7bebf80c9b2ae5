#include "Core/Games/Kunai/KunaiGameTemplate.h"

#include "Core/Records/CustomRule/CustomRuleData.h"
#include "Core/Games/Host/CustomGameHandler.h"
#include "Core/Games/Kunai/KunaiGameLifetimeScope.h"
#include "Core/Games/Kunai/KunaiGamePresenter.h"
#include "Core/World/Gimmick/Status/ParentConstraint.h"
#include "Core/Players/Input/InputButton.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/FitBodyToCanvas.h"
#include "View/UI/HudScale.h"
#include "View/UI/SafeArea.h"
#include "View/UI/SortingOrders.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv {

using dialog_templates::MakeButton;
using dialog_templates::MakeRect;
using dialog_templates::Rect;

namespace {

constexpr engine::Color kPanelColor{0.f, 0.f, 0.f, 0.45f};
constexpr engine::Color kWhite{1.f, 1.f, 1.f, 1.f};

// The panels keep to the HUD's grid inside the safe area, so that they stay clear of
// its buttons and of its chat panel once open. Landscape: the top bar between the
// area's name and the photo button, the start and quit buttons in the bottom row right
// of the chat button, the throw button left of the right-hand column above the voice's
// counters. Upright the top bar has no room: the plates take the gap right of the shop
// row (centre +44 to +244 on a screen 720 points wide, clear of the right-hand column),
// and the buttons stand above the chat panel's top, the start and quit at the left and
// the throw at the right, clear of the avatar in the middle.
struct PanelPlace {
  engine::Vector2 at, size;  // `at`: the plate's top centre from the safe area's top centre
};
constexpr float kUprightLeft = 44, kUprightWidth = 200;
constexpr float kUprightX = kUprightLeft + kUprightWidth / 2;
constexpr float kUprightTop = kHudMargin + kHudStep;
constexpr PanelPlace kBannerWide{{0, -kHudMargin}, {560, 88}};
constexpr PanelPlace kBannerUpright{{kUprightX, -kUprightTop}, {kUprightWidth, 136}};
constexpr PanelPlace kScoreWide{{-190, -kHudMargin}, {180, 90}};
constexpr PanelPlace kScoreUpright{{kUprightX, -kUprightTop}, {kUprightWidth, 56}};
constexpr PanelPlace kTimerWide{{100, -kHudMargin}, {360, 90}};
constexpr PanelPlace kTimerUpright{{kUprightX, -kUprightTop - 56 - kHudGap}, {kUprightWidth, 72}};
static_assert(kUprightTop + 56 + kHudGap + 72 == kHudMargin + 144 + kHudButtonSize, "level with the shop row's foot");
// The buttons' corners from the safe area's bottom corners.
constexpr engine::Vector2 kButtonSize{200, kHudButtonSize};
constexpr engine::Vector2 kStartWide{kHudMargin + kHudStep, kHudMargin};
constexpr engine::Vector2 kStartUpright{kHudMargin, kHudChatPanelTop + kHudGap};
constexpr engine::Vector2 kBesideStart{kButtonSize.x + kHudGap, 0};
constexpr engine::Vector2 kThrowWide{-(kHudMargin + kHudStep), kHudVoiceCountersTop + kHudGap};
constexpr engine::Vector2 kThrowUpright{-kHudMargin, kHudChatPanelTop + kHudGap};
constexpr float kGaugeInset = 20;

engine::Label* MakeLabel(const std::string& name, engine::SceneObject* parent, engine::Vector2 at,
                         std::string text = "", float size = 32.f, engine::Vector2 box = {420, 70}) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta(box);
  Rect(o).SetAnchoredPosition(at);
  auto* label = o->AddComponent<engine::Label>();
  label->SetColor(kWhite);
  label->SetFontSize(size);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  label->SetRaycastTarget(false);
  label->SetText(std::move(text));
  return label;
}

// Shows the localised text of `key` on the label.
engine::Label* Localized(engine::Label* label, const std::string& key) {
  label->object().AddComponent<LocalizedText>()->SetKey(key);
  return label;
}

engine::SceneObject* MakePanel(const std::string& name, engine::SceneObject* parent, engine::Vector2 at,
                               engine::Vector2 size) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta(size);
  Rect(o).SetAnchoredPosition(at);
  auto* image = o->AddComponent<engine::Image>();
  image->SetColor(kPanelColor);
  image->SetRaycastTarget(false);
  return o;
}

engine::Button* MakeTextButton(const std::string& name, engine::SceneObject* parent, engine::Vector2 at,
                               const std::string& text) {
  engine::Button* button = MakeButton(name, parent, at);
  Localized(MakeLabel("Text", &button->object(), {0, 0}, "", 30.f, {200, 80}), text);
  return button;
}

// A plate hung by its top centre from the top of the safe area.
engine::SceneObject* MakePlate(const std::string& name, engine::SceneObject* parent, const PanelPlace& place) {
  auto* o = MakePanel(name, parent, place.at, place.size);
  dialog_templates::Pin(o, {0.5f, 1}, place.size, place.at);
  return o;
}

// A button with its bottom `corner` (0 left, 1 right) at `at` from the safe area's.
engine::Button* MakeRowButton(const std::string& name, engine::SceneObject* parent, float corner, engine::Vector2 at,
                              const std::string& text) {
  engine::Button* button = MakeTextButton(name, parent, {0, 0}, text);
  dialog_templates::Pin(&button->object(), {corner, 0}, kButtonSize, at);
  return button;
}

KunaiGameTitle* BuildTitle(engine::SceneObject* canvas, engine::SceneObject* safe) {
  auto* view = MakeRect("KunaiTitle", safe);
  dialog_templates::Stretch(view);
  auto* banner = MakePlate("KunaiBanner", view, kBannerWide);
  engine::Label* heading = Localized(MakeLabel("Heading", banner, {0, 18}, "", 30.f, {460, 46}), "KUNAI_TITLE");
  engine::Label* caption = Localized(MakeLabel("Caption", banner, {-60, -22}, "", 24.f, {260, 38}), "KUNAI_NEXT_GAME_IN");
  engine::Label* rest = MakeLabel("KunaiRestTime", banner, {110, -22}, "", 30.f, {100, 38});
  engine::Button* start = MakeRowButton("KunaiStartButton", view, 0, kStartWide, "KUNAI_START");
  // Nothing serves a ranking yet: its buttons stay hidden.
  engine::Button* ranking = MakeRowButton("KunaiRankingButton", view, 0, kStartWide + kBesideStart, "KUNAI_RANKING");
  ranking->object().SetActive(false);
  // The view stretches over the safe area: only its parts change places when it turns,
  // the banner's lines one under another on its narrow plate.
  view->AddComponent<FitBodyToCanvas>()->SetPortrait(
      {0, 0}, {{banner, kBannerUpright.at, kBannerUpright.size},
               {&heading->object(), {0, 36}, {190, 42}},
               {&caption->object(), {0, -4}, {190, 34}},
               {&rest->object(), {0, -40}, {100, 38}},
               {&start->object(), kStartUpright, kButtonSize},
               {&ranking->object(), kStartUpright + kBesideStart, kButtonSize}});
  auto* title = canvas->AddComponent<KunaiGameTitle>();
  title->SetParts(view, start, ranking, rest);
  return title;
}

KunaiGameInGameUI* BuildInGame(engine::SceneObject* canvas, engine::SceneObject* safe) {
  auto* view = MakeRect("KunaiInGame", safe);
  dialog_templates::Stretch(view);
  auto* scorePanel = MakePlate("ScorePanel", view, kScoreWide);
  engine::Label* caption =
      Localized(MakeLabel("Caption", scorePanel, {0, 24}, "", 22.f, {140, 34}), "KUNAI_SCORE_HEADING");
  engine::Label* score = MakeLabel("KunaiScore", scorePanel, {0, -14}, "0", 40.f, {140, 52});
  auto* timer = MakePlate("KunaiTimer", view, kTimerWide);
  // The gauge spans the timer's width, whichever it has, less an inset at each end.
  auto gaugeRow = [timer](const std::string& name) {
    auto* o = MakeRect(name, timer);
    Rect(o).SetAnchors({0, 0.5f}, {1, 0.5f});
    Rect(o).SetSizeDelta({-2 * kGaugeInset, 22});
    Rect(o).SetAnchoredPosition({0, -22});
    return o;
  };
  auto* back = gaugeRow("GaugeBack");
  back->AddComponent<engine::Image>()->SetColor({0.2f, 0.2f, 0.2f, 0.9f});
  auto* gaugeObject = gaugeRow("KunaiTimeGauge");
  auto* gauge = gaugeObject->AddComponent<engine::Image>();
  gauge->SetType(engine::Image::Type::Filled);
  gauge->SetFillMethod(engine::Image::FillMethod::Horizontal);
  gauge->SetRaycastTarget(false);
  engine::Label* time = MakeLabel("KunaiTime", timer, {0, 16}, "10", 34.f, {200, 50});
  engine::Button* cancel = MakeRowButton("KunaiCancelButton", view, 0, kStartWide, "KUNAI_QUIT");
  engine::Button* timeScale = MakeRowButton("KunaiTimeScaleButton", view, 0, kStartWide + kBesideStart, "x10");
  timeScale->object().SetActive(false);
  // Upright the score's caption stands beside its number, on a plate half as tall.
  view->AddComponent<FitBodyToCanvas>()->SetPortrait(
      {0, 0}, {{scorePanel, kScoreUpright.at, kScoreUpright.size},
               {&caption->object(), {-46, 0}, {96, 34}},
               {&score->object(), {46, 0}, {100, 52}},
               {timer, kTimerUpright.at, kTimerUpright.size},
               {&time->object(), {0, 14}, {200, 40}},
               {&cancel->object(), kStartUpright, kButtonSize},
               {&timeScale->object(), kStartUpright + kBesideStart, kButtonSize}});
  timer->SetActive(false);
  view->SetActive(false);
  auto* inGame = canvas->AddComponent<KunaiGameInGameUI>();
  inGame->SetParts(view, score, timer, time, gauge, cancel, timeScale);
  inGame->SetGaugeColors({{0.3f, {0.9f, 0.25f, 0.2f, 1.f}}, {0.6f, {0.95f, 0.8f, 0.2f, 1.f}}, {1.f, {0.3f, 0.85f, 0.4f, 1.f}}});
  return inGame;
}

KunaiGameResult* BuildResult(engine::SceneObject* root, engine::SceneObject* canvas, engine::SceneObject* safe) {
  // Below the bubble window's button and above the title's buttons, which show with it.
  auto* board = MakePanel("KunaiResult", safe, {0, 0}, {480, 370});
  Localized(MakeLabel("Heading", board, {0, 145}, "", 40.f, {420, 60}), "KUNAI_RESULT");
  auto line = [&](const std::string& name, float y, const std::string& caption) {
    auto* row = MakeRect(name, board);
    Rect(row).SetSizeDelta({480, 60});
    Rect(row).SetAnchoredPosition({0, y});
    Localized(MakeLabel("Caption", row, {-100, 0}, "", 30.f, {240, 60}), caption);
    engine::Label* value = MakeLabel("Value", row, {130, 0}, "", 36.f, {180, 60});
    row->SetActive(false);
    return std::pair{row, value};
  };
  auto [successView, success] = line("KunaiResultHits", 80, "KUNAI_HITS");
  auto [failureView, failure] = line("KunaiResultMisses", 20, "KUNAI_MISSES");
  auto [scoreView, score] = line("KunaiResultScore", -40, "KUNAI_SCORE");
  // The buttons stay on the screen: at the foot of the board while it is a screen
  // panel; while the board hangs on the world's sign (which a landscape view sees), in
  // the bottom row right of the title's start button, clear of the HUD's buttons there.
  auto* buttons = MakeRect("KunaiResultButtons", safe);
  dialog_templates::Stretch(buttons);
  engine::Button* retry = MakeTextButton("KunaiRetryButton", buttons, {0, -140}, "KUNAI_RETRY");
  engine::Button* ranking = MakeTextButton("KunaiResultRankingButton", buttons, {240, -140}, "KUNAI_RANKING");
  ranking->object().SetActive(false);
  buttons->SetActive(false);
  auto* result = canvas->AddComponent<KunaiGameResult>();
  result->SetParts(board, buttons, retry, ranking, success, failure, score, successView, failureView, scoreView);
  result->SetUprightFoot(kStartUpright.y + kButtonSize.y + kHudGap);

  auto* world = MakeRect("KunaiResultWorldCanvas", root);
  world->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
  world->AddComponent<ParentConstraint>()->SetUpdateType(ParentConstraint::UpdateType::AfterFrame);
  result->SetWorldBoard(world, {20, -160});
  return result;
}

// The two virtual cameras, off until the game turns one on. Their offsets, in world
// axes, are those of the throw heading 0, whose targets lie towards -z: the cameras
// stand on the +z side.
void BuildCameras(engine::SceneObject* root, KunaiGameView* view) {
  auto place = [](engine::RigCamera* camera, engine::Vector3 offset) {
    camera->offsetInTargetSpace = false;
    camera->followOffset = offset;
    camera->positionDamping = 0.3f;
    camera->SetPriority(KunaiGameView::CameraPriorityOverRig + 10);
    camera->SetEnabled(false);
  };
  auto* inGame = engine::SceneObject::Create("KunaiInGameCamera", root)->AddComponent<KunaiFollowCamera>();
  inGame->lookAtHeight = 1.3f;
  place(inGame, {0.f, 2.3f, 4.2f});
  // Beside the player, so that it does not hide the target; the camera turns
  // about a fifth of the way to the target's direction each frame at 60 fps.
  auto* lookAt = engine::SceneObject::Create("KunaiLookAtTargetCamera", root)->AddComponent<engine::RigCamera>();
  lookAt->rotationDamping = 0.35f;
  place(lookAt, {0.9f, 2.1f, 3.6f});
  auto* point = engine::SceneObject::Create("KunaiLookAtTarget", root);
  view->SetCameras(inGame, lookAt, &point->transform());
}

KunaiGameScoreEffectHandler* BuildScoreEffects(engine::SceneObject* canvas) {
  auto* anchor = MakeRect("KunaiScoreEffects", canvas);
  // Beside the player, below the top bar.
  Rect(anchor).SetAnchoredPosition({180, 40});
  auto* effectObject = MakeRect("KunaiScoreEffect", anchor);
  Rect(effectObject).SetSizeDelta({200, 80});
  effectObject->AddComponent<engine::CanvasGroup>();
  MakeLabel("Text", effectObject, {0, 0}, "", 52.f, {200, 80});
  auto* effect = effectObject->AddComponent<KunaiGameScoreEffect>();
  effect->moveDistance = 70.f;
  effectObject->SetActive(false);
  auto* handler = anchor->AddComponent<KunaiGameScoreEffectHandler>();
  handler->SetTemplate(effect);
  handler->randomRange = 60.f;
  return handler;
}

KunaiGameRankingBoard* BuildRanking(engine::SceneObject* canvas, engine::SceneObject* safe) {
  auto* view = MakeRect("KunaiRanking", safe);
  dialog_templates::Stretch(view);
  auto* body = MakePanel("Body", view, {0, 0}, {600, 520});
  engine::Label* own = MakeLabel("KunaiOwnRank", body, {0, 220}, "", 30.f, {560, 60});
  own->SetRichText(false);
  engine::Button* close = MakeTextButton("KunaiRankingClose", body, {0, -220}, "KUNAI_CLOSE");
  view->SetActive(false);
  auto* board = canvas->AddComponent<KunaiGameRankingBoard>();
  board->SetParts(view, body, own, close);
  return board;
}

}  // namespace

engine::SceneObject* BuildKunaiGame(engine::SceneObject* parent) {
  auto* root = engine::SceneObject::Create(std::string(CustomRuleData::GameID_Kunai), parent);
  auto* canvas = MakeRect("KunaiCanvas", root);
  canvas->AddComponent<engine::Canvas>()->SetSortingOrder(sorting_order::kLobbyGames);
  // Scaled and kept in the safe area as the area's HUD is, on whose grid it lays out.
  canvas->AddComponent<engine::CanvasScaler>()->SetScaleWithScreenSize(kHudReferenceResolution, kHudMatchWidthOrHeight);
  canvas->AddComponent<engine::CanvasRaycaster>();  // its buttons take taps
  auto* safe = MakeRect("KunaiSafeArea", canvas);
  dialog_templates::Stretch(safe);
  safe->AddComponent<SafeArea>();
  KunaiGameTitle* title = BuildTitle(canvas, safe);
  KunaiGameInGameUI* inGame = BuildInGame(canvas, safe);
  KunaiGameResult* result = BuildResult(root, canvas, safe);
  KunaiGameScoreEffectHandler* effects = BuildScoreEffects(safe);
  KunaiGameRankingBoard* ranking = BuildRanking(canvas, safe);
  result->Close();

  // The throw button of touch screens.
  auto* mobileObject = MakeRect("KunaiMobileInput", safe);
  dialog_templates::Stretch(mobileObject);
  engine::Button* throwButton = MakeRowButton("KunaiThrowButton", mobileObject, 1, kThrowWide, "KUNAI_THROW");
  mobileObject->AddComponent<FitBodyToCanvas>()->SetPortrait({0, 0}, {{&throwButton->object(), kThrowUpright, kButtonSize}});
  auto* input = throwButton->object().AddComponent<InputButton>();
  input->SetActionName(std::string(KunaiGameInputHandlerPC::Throw));
  auto* mobile = mobileObject->AddComponent<MobileInputView>();
  mobile->InputButtons.emplace_back(input);

  auto* handlerObject = engine::SceneObject::Create("KunaiHandler", root);
  auto* handler = handlerObject->AddComponent<KunaiHandler>();
  handler->grabOffset = {0.05f, 0.f, 0.f};
  handler->grabRotation = {0.f, 0.f, 90.f};

  auto* session = root->AddComponent<KunaiGameSession>();
  auto* view = root->AddComponent<KunaiGameView>();
  view->SetParts(title, result, inGame, effects, ranking, handler, canvas);
  BuildCameras(root, view);
  auto* presenter = root->AddComponent<KunaiGamePresenter>();
  presenter->SetParts(view, session, mobile);
  root->AddComponent<KunaiGameLifetimeScope>();
  return root;
}

void RegisterKunaiGameTemplate(engine::AssetRegistry& registry) {
  registry.RegisterTemplate(CustomGameHandler::TemplateAddress(CustomRuleData::GameID_Kunai), BuildKunaiGame);
}

}  // namespace hv

/*
 * Supplies the flow with one runner per tutorial step, each a coroutine that resolves to true when
 * its step was really carried out. The flow calls the runners; they share the caption, and the two
 * battle steps also share the slot that holds the current battle. The steps wait by polling scene
 * objects through Ref handles, so an object destroyed during a wait reads as null and ends that
 * wait. After the last step the closing caption stays up for a fixed time and is then hidden.
 */
#include "App/Scenes/Tutorial/TutorialScenePresenter.h"

#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Localize/LocalizedText.h"
#include "View/UI/HudScale.h"
#include "View/UI/SortingOrders.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Screen.h"

#include <map>

namespace hv {

namespace {

constexpr const char* kCastleFacility = "Castle";
constexpr double kClosingCaptionSeconds = 6.0;

// The opening ends once the tutorial world is built and entered; a scene torn down
// before that ends nothing.
engine::Task<bool> AwaitOpeningAsync(engine::Ref<AreaBuilderBase> builder, engine::CancellationToken ct) {
  // The lambda holds the Ref, not a raw pointer, and tests it for null before IsComplete(). A
  // builder that is null from the start ends the wait at once, and the result is false.
  auto built = engine::WaitUntil([builder] { return builder.Get() == nullptr || builder->IsComplete(); }, ct);
  co_await built;
  co_return builder.Get() != nullptr;
}

Facility* FindCastle(QKFortressView* fortress) {
  if (fortress == nullptr) return nullptr;
  for (Facility* facility : fortress->Facilities()) {
    if (facility != nullptr && facility->FacilityId() == kCastleFacility) return facility;
  }
  return nullptr;
}

}  // namespace

// Nothing awaits this task; the end of the run is seen through Result().
void TutorialScenePresenter::OnStart() { RunAsync().Forget(); }

engine::Task<void> TutorialScenePresenter::RunAsync() {
  std::map<TutorialStep, TutorialFlow::StepRunner> runners;
  runners[TutorialStep::OpeningMovie] = [builder = builder_](TutorialStep, engine::CancellationToken ct) {
    return AwaitOpeningAsync(builder, std::move(ct));
  };
  runners[TutorialStep::FirstBattle] = [this](TutorialStep, engine::CancellationToken ct) {
    return FightAsync(kFirstBattleStage, "TUTORIAL_CAPTION_FIRST_BATTLE", std::move(ct));
  };
  runners[TutorialStep::CastleUpgrade] = [this](TutorialStep, engine::CancellationToken ct) {
    return UpgradeCastleAsync(std::move(ct));
  };
  runners[TutorialStep::DefendSkyland] = [this](TutorialStep, engine::CancellationToken ct) {
    return FightAsync(kDefendSkylandStage, "TUTORIAL_CAPTION_DEFEND_SKYLAND", std::move(ct));
  };
  auto running = TutorialFlow::RunAsync(api_, tutorial_, std::move(runners), DestroyToken());
  // Stored before the closing caption, so Result() already has a value during those last six
  // seconds.
  result_ = co_await running;
  // UpgradeCastleAsync can return false with its caption still up, so an incomplete run clears it
  // here.
  if (!result_->completed) {
    ShowCaption("");
    co_return;
  }
  engine::Debug::Log("tutorial: complete");
  ShowCaption("TUTORIAL_CAPTION_COMPLETE");
  auto closing = engine::DelaySeconds(kClosingCaptionSeconds, DestroyToken());
  co_await closing;
  ShowCaption("");
}

// The key is taken by value so that the coroutine's frame owns it: the runner's temporary string
// is gone once the runner has returned the task.
engine::Task<bool> TutorialScenePresenter::FightAsync(std::int32_t stageId, std::string captionKey,
                                                      engine::CancellationToken ct) {
  ShowCaption(captionKey);
  auto* battle = engine::SceneObject::Create("TutorialBattle", &object())->AddComponent<TutorialBattle>();
  battle->SetParts(api_, player_.Get());
  battle_ = battle;
  auto fighting = battle->FightAsync(kStageGroup, stageId, AreaInformationService::GetCurrentWorldID(), ct);
  const TutorialBattle::Outcome outcome = co_await fighting;
  // The battle may have been destroyed during the wait, so it is looked up again through the Ref
  // instead of using the raw pointer from above.
  if (auto* done = battle_.Get()) engine::Destroy(&done->object());
  battle_ = nullptr;
  ShowCaption("");
  // A battle that started counts as done however it ended; only NotStarted gives false.
  co_return outcome != TutorialBattle::Outcome::NotStarted;
}

engine::Task<bool> TutorialScenePresenter::UpgradeCastleAsync(engine::CancellationToken ct) {
  ShowCaption("TUTORIAL_CAPTION_UPGRADE_CASTLE");
  // The island is set up once the world is built; its castle's level then is the start.
  engine::Ref<QKFortressView> fortress = fortress_;
  auto found = engine::WaitUntil([fortress] { return fortress.Get() == nullptr || FindCastle(fortress.Get()); }, ct);
  co_await found;
  // The wait also ends when the fortress is gone, so the castle is looked up again and may be
  // null.
  Facility* castle = FindCastle(fortress.Get());
  if (castle == nullptr) co_return false;
  engine::Ref<Facility> target(castle);
  const std::int32_t from = castle->Level();
  // Once the upgrade runs, the caption points at the dialog's finish-now.
  auto started = engine::WaitUntil(
      [target, from] { return target.Get() == nullptr || target->IsUpgrading() || target->Level() > from; }, ct);
  // The level test covers an upgrade that starts and finishes between two polls, when
  // IsUpgrading() is never seen true.
  co_await started;
  if (target.Get() != nullptr && target->IsUpgrading()) ShowCaption("TUTORIAL_CAPTION_CASTLE_UPGRADING");
  // Both conditions must hold. From level 1, level 2 while still upgrading keeps waiting; level 2
  // and idle ends the step.
  auto upgraded = engine::WaitUntil(
      [target, from] { return target.Get() == nullptr || (target->Level() > from && !target->IsUpgrading()); }, ct);
  co_await upgraded;
  ShowCaption("");
  co_return target.Get() != nullptr;
}

// Builds the canvas on the first non-empty key and reuses it afterwards; an empty key only hides
// it.
void TutorialScenePresenter::ShowCaption(const std::string& key) {
  using namespace dialog_templates;
  captionKey_ = key;
  if (key.empty()) {
    if (auto* shown = caption_.Get()) shown->SetActive(false);
    return;
  }
  if (caption_.Get() == nullptr) {
    // Under the dialogs, over the world: a band below the battle's, clear of the HUD's corners.
    auto* canvas = MakeRect("TutorialCaptionCanvas", &object());
    canvas->AddComponent<engine::Canvas>()->SetSortingOrder(sorting_order::kTutorialCaption);
    canvas->AddComponent<engine::CanvasScaler>()->SetScaleWithScreenSize(kHudReferenceResolution,
                                                                          kHudMatchWidthOrHeight);
    auto* band = MakeRect(kCaptionName, canvas);
    Rect(band).SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    auto* backing = band->AddComponent<engine::Image>();
    backing->SetColor({1.f, 0.97f, 0.86f, 0.92f});
    // The band must not take touches meant for what lies under it.
    backing->SetRaycastTarget(false);
    auto* text = qk_widgets::MakeLocalizedLabel("Text", band, {0, 0}, {600, 36});
    if (auto* label = text->object().GetComponent<engine::Label>()) label->SetAutoSize(true, 12.f, 24.f);
    caption_ = canvas;
  }
  // Below the battle's band; upright, narrower, between the HUD's columns.
  const bool upright = engine::Screen::width() < engine::Screen::height();
  // Size and place are chosen again on each call with a key. At 720x1280 the band is 460 wide and
  // offset 372 down from the top centre; at 1280x720 it is 620 wide and offset 128. A square
  // screen counts as not upright.
  if (auto* band = caption_->transform().Find(kCaptionName)) {
    Rect(&band->object()).SetSizeDelta({upright ? 460.f : 620.f, 40});
    Rect(&band->object()).SetAnchoredPosition({0, upright ? -372.f : -128.f});
    if (auto* label = band->object().GetComponentInChildren<engine::Label>(true)) {
      // Kept 20 units narrower than the band in both layouts.
      Rect(&label->object()).SetSizeDelta({upright ? 440.f : 600.f, 36});
    }
  }
  caption_->SetActive(true);
  if (auto* text = caption_->GetComponentInChildren<LocalizedText>(true)) text->SetKey(key);
}

}  // namespace hv

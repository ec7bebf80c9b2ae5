/*
 * Keeps a player's label above its avatar by measuring the visible renderers and giving a position
 * constraint an offset from the head bone. Scale, customize and visibility events start detached
 * coroutines that first pass through NeedWait, which delays them and holds them back while another
 * pass is marked busy. A scale change starts a resize and then an adjustment, because the resize
 * sets the offset_ that the adjustment adds to the measured height.
 */
#include "Core/Players/Player/PlayerLabelAdjuster.h"

#include "Core/Records/Extensions/TransformExtension.h"
#include "Core/Players/Avatar/Customize/PlayerCustomize.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Player/LabelPositionConstraint.h"

#include "engine/Animation/Animator.h"
#include "engine/Animation/HumanoidBone.h"
#include "engine/Async/Waits.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace hv {

void PlayerLabelAdjuster::SetParts(engine::Transform* playerLabelPivot, engine::Transform* playerPivot,
                                   LabelPositionConstraint* positionConstraint, engine::Animator* animator) {
  playerLabelPivot_ = engine::Ref<engine::Transform>(playerLabelPivot);
  playerPivot_ = engine::Ref<engine::Transform>(playerPivot);
  positionConstraint_ = engine::Ref<LabelPositionConstraint>(positionConstraint);
  animator_ = engine::Ref<engine::Animator>(animator);
}

// SetParts has to come first: the label's scale is captured here as the base for later resizes,
// and without a label the default size stays as it was.
void PlayerLabelAdjuster::Inject(PlayerCustomize* playerCustomize) {
  playerCustomize_ = engine::Ref<PlayerCustomize>(playerCustomize);
  if (engine::Transform* label = playerLabelPivot_.Get()) defaultLabelSize_ = label->localScale();
}

void PlayerLabelAdjuster::OnStart() {
  // On a remote player, showing the avatar or its name board adjusts the label.
  if (auto* state = GetComponent<OnlinePlayerState>()) {
    state->IsAvatarVisibility().Subscribe([this](bool v) { OnActivateVisibility(v); }).AddTo(this);
    state->IsVisibleStatusUI().Subscribe([this](bool v) { OnActivateVisibility(v); }).AddTo(this);
  }
  PlayerCustomize* customize = playerCustomize_.Get();
  if (!customize) return;
  customize->OnUpdateScaleObservable().Subscribe([this](float scale) { OnScale(scale); }).AddTo(this);
  customize->OnUpdateCustomizeObservable().Subscribe([this](engine::Unit) { AdjustAsync().Forget(); }).AddTo(this);
}

void PlayerLabelAdjuster::OnScale(float scale) {
  PlayerCustomize* customize = playerCustomize_.Get();
  const std::string skin = customize ? customize->CurrentSkin().Address : std::string();
  // Both must match to skip the work: a new skin at the same scale can still have a different
  // height.
  if (skin == currentSkinAddress_ && std::fabs(currentScale_ - scale) < ScaleTolerance) return;
  currentSkinAddress_ = skin;
  currentScale_ = scale;
  ReSizeAsync(scale).Forget();
  AdjustAsync().Forget();
}

void PlayerLabelAdjuster::OnActivateVisibility(bool isVisibility) {
  if (isVisibility) AdjustAsync().Forget();
}

engine::Transform* PlayerLabelAdjuster::PlayerPivot() const {
  if (engine::Transform* pivot = playerPivot_.Get()) return pivot;
  PlayerCustomize* customize = playerCustomize_.Get();
  return customize ? customize->PlayerPivotTransform() : nullptr;
}

engine::Animator* PlayerLabelAdjuster::CurrentAnimator() const {
  if (engine::Animator* animator = animator_.Get()) return animator;
  engine::Transform* pivot = PlayerPivot();
  return pivot ? pivot->object().GetComponentInChildren<engine::Animator>(true) : nullptr;
}

// Gives true once the delay has passed, a pivot exists and neither busy flag is set. Cancellation
// through the destroy token gives false, and callers must then return without touching members.
engine::Task<bool> PlayerLabelAdjuster::NeedWait() {
  try {
    auto pause = engine::DelaySeconds(WaitSeconds, DestroyToken());
    co_await pause;
    auto free = engine::WaitUntil([this] { return PlayerPivot() && !isAdjusting_ && !isScaling_; }, DestroyToken());
    co_await free;
  } catch (const engine::OperationCanceledException&) {
    co_return false;  // the player is gone: nothing to adjust
  }
  co_return true;
}

engine::Task<void> PlayerLabelAdjuster::ReSizeAsync(float scale) {
  auto wait = NeedWait();
  if (!co_await wait) co_return;
  isScaling_ = true;
  // Scales from the captured size, not the current one, so repeats don't compound: scale 2 applied
  // twice is still twice the default.
  if (engine::Transform* label = playerLabelPivot_.Get()) label->SetLocalScale(defaultLabelSize_ * scale);
  isScaling_ = false;
  offset_ = scale * defaultOffset;
  ++resizeCount_;
}

engine::Task<void> PlayerLabelAdjuster::AdjustAsync() {
  auto wait = NeedWait();
  if (!co_await wait) co_return;
  engine::Transform* pivot = PlayerPivot();
  if (!pivot) co_return;
  playerPivotPoint_ = pivot->position().y;
  // Each exit below has to clear this flag, or NeedWait would hold back all later passes.
  isAdjusting_ = true;

  // Starting at zero means renderers wholly below the pivot can't pull the label under it.
  float top = 0.f;
  for (auto* renderer : pivot->object().GetComponentsInChildren<engine::Renderer>(false)) {
    if (!renderer->isVisible()) continue;
    // Relative to the pivot: bounds reaching y 6.8 over a pivot at y 5 give 1.8.
    top = std::max(top, renderer->bounds().max().y - playerPivotPoint_);
  }

  engine::Animator* animator = CurrentAnimator();
  engine::Transform* head = nullptr;
  if (animator && animator->isHuman()) head = animator->GetBoneTransform(engine::HumanoidBone::Head);
  if (!head) head = TransformExtension::FindDeepChild(*pivot, {"Head"});
  if (!head) {
    // No head to follow: the label stays where it was.
    isAdjusting_ = false;
    co_return;
  }

  // The neutral pose: without its controller the avatar stands in its bind pose.
  std::shared_ptr<engine::AnimatorController> controller = animator ? animator->controller() : nullptr;
  // Saved before the controller is removed, since the name and time are needed to resume the
  // animation afterwards.
  std::optional<engine::AnimatorStateInfo> state;
  if (controller) {
    state = animator->GetCurrentAnimatorStateInfo(0);
    animator->SetController(nullptr);
    animator->Rebind();
  }
  const float headHeight = head->position().y;
  const float pivotHeight = pivot->position().y;
  if (LabelPositionConstraint* constraint = positionConstraint_.Get()) {
    constraint->SetSource(head, 1.f);
    // The constraint follows the head, so the head's own height is subtracted: top 1.8, offset_
    // 0.25 and a head 1.5 above the pivot give 0.55.
    constraint->SetTranslationOffset({0, top + offset_ - (headHeight - pivotHeight), 0});
    constraint->SetConstraintActive(true);
  }
  if (controller) {
    animator->SetController(controller);
    if (state && !state->name.empty()) animator->Play(state->name, 0, state->normalizedTime);
    // A zero step applies the restored state's pose at once without advancing its time.
    animator->Update(0);
  }
  isAdjusting_ = false;
  ++adjustCount_;
}

}  // namespace hv

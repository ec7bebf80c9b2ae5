/*
 * Draws HP with two images: SetHP sets the front one at once and leaves the back one to a delayed
 * tween. SetParts comes first, since the other methods look their parts up through a Ref and skip
 * a missing one. SetHP and OnDestroy share diffTween_, so a running tween is killed before another
 * starts and when the view goes.
 */
#include "Core/UI/PlayerID/PlayerHPView.h"

#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Scene/SceneObject.h"
#include "engine/Tween/ValueTween.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"

namespace hv {

void PlayerHPView::SetParts(EasyFadeUIView* uiView, engine::Image* hpBar, engine::Image* hpBarDiff,
                            engine::CanvasGroup* nameCanvasGroup) {
  uiView_ = engine::Ref<EasyFadeUIView>(uiView);
  hpBar_ = engine::Ref<engine::Image>(hpBar);
  hpBarDiff_ = engine::Ref<engine::Image>(hpBarDiff);
  nameCanvasGroup_ = engine::Ref<engine::CanvasGroup>(nameCanvasGroup);
}

void PlayerHPView::SetVisible(bool visible) {
  EasyFadeUIView* fader = uiView_.Get();
  if (!fader) return;
  fader->PlayFade(visible, 0.f);
  // At once, not at the zero-length fade's first step.
  if (engine::CanvasGroup* group = fader->canvasGroup()) group->SetAlpha(visible ? 1.f : 0.f);
}

float PlayerHPView::FillOf(int hp, int maxHP) {
  // Without a maximum there is nothing to fill: hp / 0 would be infinite or NaN.
  if (maxHP <= 0) return 0.f;
  // Both sides are cast first, as integer division would give 0 for 30 of 100 instead of 0.3. The
  // result is not clamped here.
  return static_cast<float>(hp) / static_cast<float>(maxHP);
}

void PlayerHPView::SetHP(int hp, int maxHP) {
  const float fill = FillOf(hp, maxHP);
  if (engine::Image* bar = hpBar_.Get()) bar->SetFillAmount(fill);
  engine::Image* diff = hpBarDiff_.Get();
  if (!diff) return;
  // A newer value takes over from a trailing bar still on its way.
  if (diffTween_) diffTween_->Kill();
  // Each call starts the delay anew: after a second hit 1 s behind the first, the trailing bar
  // starts to move 2.5 s after the first.
  diffTween_ = engine::TweenProperty(*diff, &engine::Image::fillAmount, &engine::Image::SetFillAmount, fill,
                                     DiffDurationSeconds);
  diffTween_->SetDelay(DiffDelaySeconds);
}

void PlayerHPView::SetScale(float scale) { transform().SetLocalScale({scale, scale, scale}); }

void PlayerHPView::SetNameVisible(bool visible) {
  if (engine::CanvasGroup* group = nameCanvasGroup_.Get()) group->SetAlpha(visible ? 1.f : 0.f);
  auto* rect = engine::RectTransform::Of(&object());
  if (!rect || !positionWithoutName_) return;
  // Recorded once, before the first move, so that hiding the name twice cannot store the nameless
  // place as the normal one. From y 25 with a nameless y of 0, hiding moves the bar to 0 and
  // showing brings it back to 25.
  if (!positionWithName_) positionWithName_ = rect->anchoredPosition();
  rect->SetAnchoredPosition(visible ? *positionWithName_ : *positionWithoutName_);
}

void PlayerHPView::SetHpColorForEnemy() {
  if (engine::Image* bar = hpBar_.Get()) bar->SetColor(EnemyBarColor);
  if (engine::Image* diff = hpBarDiff_.Get()) diff->SetColor(EnemyDiffBarColor);
}

void PlayerHPView::OnDestroy() {
  if (diffTween_) diffTween_->Kill();
}

}  // namespace hv

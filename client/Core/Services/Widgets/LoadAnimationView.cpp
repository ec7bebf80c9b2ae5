/*
 * Shows an icon and spins it without end, until Kill stops the tween and hides the icon.
 */
#include "Core/Services/Widgets/LoadAnimationView.h"

#include "engine/Tween/TransformTweens.h"

namespace hv {

void LoadAnimationView::SetDisplay(bool isDisplayed) {
  if (auto* icon = loadingIcon_.Get()) icon->SetActive(isDisplayed);
}

void LoadAnimationView::Play() {
  auto* icon = loadingIcon_.Get();
  if (!icon) return;
  icon->SetActive(true);
  // A tween still running would otherwise go on turning the icon beside the new one.
  if (tweener_) tweener_->Kill();
  icon->transform().SetLocalRotation(engine::Quaternion::Identity());
  tweener_ = engine::TweenLocalRotate(icon->transform(), {0.f, 0.f, -360.f}, 0.8f, engine::RotationMode::Beyond360);
  // Linear speed keeps the turn even where one 0.8 s loop restarts; -1 repeats it endlessly.
  tweener_->SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Restart).SetLink(&object());
}

void LoadAnimationView::Kill() {
  if (auto* icon = loadingIcon_.Get()) icon->SetActive(false);
  if (tweener_) tweener_->Kill();
  tweener_.reset();
}

}  // namespace hv

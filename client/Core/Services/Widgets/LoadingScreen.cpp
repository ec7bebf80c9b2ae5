/*
 * Runs a loading view made of a canvas fade, three endless tweens that sway the ship, and a
 * progress readout. OnStart records the resting pose of the ship and the resting x of the text.
 * Starting the ship builds the tween targets from that pose and stopping writes it back, so
 * repeated showings do not drift. The count of holds is kept apart from all this: it neither shows
 * nor hides anything here and is there for callers to ask about.
 */
#include "Core/Services/Widgets/LoadingScreen.h"

#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/ValueTween.h"
#include "engine/UI/UIEvents.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hv {

namespace {

bool Running(const std::shared_ptr<engine::Tween>& tween) { return tween && tween->IsActive(); }

}  // namespace

// Takes over the authored references and motion values. Tweens, recorded poses and the hold count
// start fresh, so a copy cannot kill the original's tweens and does not inherit its holds.
LoadingScreen::LoadingScreen(const LoadingScreen& other)
    : engine::Behaviour(other),
      canvas_(other.canvas_),
      shipImageTransform_(other.shipImageTransform_),
      amplitudeY_(other.amplitudeY_),
      amplitudeX_(other.amplitudeX_),
      rotationAngle_(other.rotationAngle_),
      period_(other.period_),
      ease_(other.ease_),
      loadingProgressObject_(other.loadingProgressObject_),
      loadingProgressBar_(other.loadingProgressBar_),
      loadingProgressText_(other.loadingProgressText_) {}

void LoadingScreen::OnStart() {
  auto* ship = shipImageTransform_.Get();
  if (!ship) return;
  initialAnchoredPos_ = ship->anchoredPosition();
  initialLocalEuler_ = ship->localEulerDegrees();
  if (auto* text = loadingProgressText_.Get()) {
    if (auto* rt = engine::RectTransform::Of(&text->object())) initialProgressTextPosX_ = rt->anchoredPosition().x;
  }
}

void LoadingScreen::OnDisable() {
  // Going away with its scene or its frame loop: nothing to put back.
  if (IsDestroying() || object().IsDestroying() || !engine::UIEvents::Find()) return;
  StopShipAnimation();
}

void LoadingScreen::SetLoadingScreen(bool isActive, float fadeDuration) {
  if (auto* canvas = canvas_.Get()) canvas->PlayFade(isActive, fadeDuration);
  if (isActive) {
    StartShipAnimation();
  } else {
    StopShipAnimation();
  }
}

engine::Task<void> LoadingScreen::SetLoadingScreenAsync(bool isActive, float fadeDuration) {
  if (auto* canvas = canvas_.Get()) {
    auto fade = canvas->PlayFadeAsync(isActive, fadeDuration);
    co_await fade;
  }
  // When hiding, this point comes after the fade-out, so a moving ship keeps swaying while the
  // screen fades.
  if (isActive) {
    StartShipAnimation();
  } else {
    StopShipAnimation();
  }
}

void LoadingScreen::StartShipAnimation() {
  auto* ship = shipImageTransform_.Get();
  if (!ship) return;
  // A repeated show keeps the tweens that already run; a second set would fight them over the same
  // position and rotation.
  if (Running(yTween_) || Running(xTween_) || Running(rotTween_)) return;
  ship->object().SetActive(true);
  if (auto* progress = loadingProgressObject_.Get()) progress->SetActive(true);
  if (auto* text = loadingProgressText_.Get()) text->object().SetActive(true);

  // The two position tweens each write one coordinate and read the other back, so vertical and
  // horizontal sway can run together.
  yTween_ = engine::TweenProperty(
      *ship, [](engine::RectTransform& r) { return r.anchoredPosition().y; },
      [](engine::RectTransform& r, float y) { r.SetAnchoredPosition({r.anchoredPosition().x, y}); },
      initialAnchoredPos_.y + amplitudeY_, period_);
  yTween_->SetEase(ease_).SetLoops(-1, engine::LoopType::Yoyo);
  // With period_ at 1 the legs last 1, 1.2 and 0.9 seconds, which lets the three motions slip out
  // of step.
  xTween_ = engine::TweenProperty(
      *ship, [](engine::RectTransform& r) { return r.anchoredPosition().x; },
      [](engine::RectTransform& r, float x) { r.SetAnchoredPosition({x, r.anchoredPosition().y}); },
      initialAnchoredPos_.x + amplitudeX_, period_ * 1.2f);
  xTween_->SetEase(ease_).SetLoops(-1, engine::LoopType::Yoyo);
  rotTween_ = engine::TweenLocalRotate(
      *ship, {initialLocalEuler_.x, initialLocalEuler_.y, initialLocalEuler_.z + rotationAngle_}, period_ * 0.9f,
      engine::RotationMode::Beyond360);
  rotTween_->SetEase(ease_).SetLoops(-1, engine::LoopType::Yoyo);
}

void LoadingScreen::StopShipAnimation() {
  // The tweens must die before the pose is restored, or a live one could overwrite it at its next
  // step.
  for (auto* tween : {&yTween_, &xTween_, &rotTween_}) {
    if (*tween) (*tween)->Kill();
    tween->reset();
  }
  if (auto* ship = shipImageTransform_.Get()) {
    ship->SetAnchoredPosition(initialAnchoredPos_);
    ship->SetLocalEulerDegrees(initialLocalEuler_);
    ship->object().SetActive(false);
  }
  if (auto* progress = loadingProgressObject_.Get()) progress->SetActive(false);
  if (auto* bar = loadingProgressBar_.Get()) bar->SetFillAmount(0.f);
  if (auto* text = loadingProgressText_.Get()) {
    text->object().SetActive(false);
    text->SetText("0");
    if (auto* rt = engine::RectTransform::Of(&text->object())) {
      rt->SetAnchoredPosition({initialProgressTextPosX_, rt->anchoredPosition().y});
    }
  }
}

void LoadingScreen::SetLoadingProgress(float progress) {
  if (auto* bar = loadingProgressBar_.Get()) bar->SetFillAmount(std::clamp(progress, 0.f, 1.f));
  auto* text = loadingProgressText_.Get();
  if (!text) return;
  const float percentage = progress * 100.f;
  // Halves go to the even neighbour: 12.5 shows 12, 37.5 shows 38.
  text->SetText(std::to_string(static_cast<long long>(std::nearbyint(percentage))));
  if (auto* rt = engine::RectTransform::Of(&text->object())) {
    // A negative start travels to its mirror image: from x0 = -200, progress 0.5 gives 0 and
    // progress 1 gives 200.
    const float x0 = initialProgressTextPosX_;
    rt->SetAnchoredPosition({x0 + std::fabs(2.f * x0) * progress, rt->anchoredPosition().y});
  }
}

void LoadingScreen::RemoveSetupNotCompletedFilter() {
  // Stops at zero, because a negative count would swallow a later hold.
  setupNotCompletedFilterCount_ = std::max(0, setupNotCompletedFilterCount_ - 1);
}

}  // namespace hv

#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Scene/SceneObject.h"
#include "engine/Tween/TweenManager.h"
#include "engine/Tween/ValueTween.h"

namespace hv {

// A fade played before the view's creation (a list copy filled while its list switches
// on) is kept, not reset to the first display.
void EasyFadeUIView::OnCreate() {
  canvasGroup_ = object().GetComponent<engine::CanvasGroup>();
  if (!isInitialized_) Init();
}

void EasyFadeUIView::SetInitDisplay(bool display) {
  initDisplay_ = display;
  if (IsCreated()) Init();
}

engine::CanvasGroup* EasyFadeUIView::Group() {
  // A group added after the fader is found at the first use.
  if (!canvasGroup_ && owner()) canvasGroup_ = object().GetComponent<engine::CanvasGroup>();
  return canvasGroup_.Get();
}

void EasyFadeUIView::Init() {
  auto* group = Group();
  if (!group) return;
  group->SetAlpha(initDisplay_ ? 1.f : 0.f);
  group->SetInteractable(initDisplay_);
  group->SetBlocksRaycasts(initDisplay_);
  isInitialized_ = true;
}

bool EasyFadeUIView::IsDisplay() const {
  auto* group = canvasGroup_.Get();
  return group && group->alpha() > 0.f;
}

engine::Task<void> EasyFadeUIView::PlayFadeAsync(bool isFadeIn, float duration) {
  if (!isInitialized_) Init();
  auto* group = Group();
  if (!group) return engine::CompletedTask();
  engine::TweenManager::Current().KillByTarget(group);
  // Input follows the direction of the fade from its first moment.
  group->SetInteractable(isFadeIn);
  group->SetBlocksRaycasts(isFadeIn);
  auto tween = engine::TweenProperty(*group, &engine::CanvasGroup::alpha, &engine::CanvasGroup::SetAlpha,
                                     isFadeIn ? 1.f : 0.f, duration);
  tween->SetLink(&object());
  return tween->AwaitCompletion();
}

engine::Task<void> EasyFadeUIView::PlayFadeInAsync(float duration) {
  if (!isInitialized_) Init();
  auto* group = Group();
  if (!group) return engine::CompletedTask();
  group->SetAlpha(0.f);
  return PlayFadeAsync(true, duration);
}

engine::Task<void> EasyFadeUIView::PlayFadeOutAsync(float duration) {
  if (!isInitialized_) Init();
  auto* group = Group();
  if (!group || !IsDisplay()) return engine::CompletedTask();
  group->SetAlpha(1.f);
  return PlayFadeAsync(false, duration);
}

}  // namespace hv

/*
 * Runs a toast on a copy of its template: fade in for 0.3 s, hold for 1000 ms, fade out for 0.3 s,
 * then close, about 1.6 s in all.
 */
#include "Core/Views/ToastView.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Tween/ValueTween.h"

#include <utility>

namespace hv {

namespace {

// Fades the toast's group; ends at once when the toast is already gone.
engine::Task<void> FadeGroup(engine::Ref<engine::CanvasGroup> group, float end) {
  if (!group) return engine::CompletedTask();
  auto tween = engine::TweenProperty(*group, &engine::CanvasGroup::alpha, &engine::CanvasGroup::SetAlpha, end, 0.3f);
  return tween->AwaitCompletion();
}

}  // namespace

void ToastView::AfterCopy(const ToastView& original, engine::SceneObject& copy) {
  // Maps the original's references to their counterparts in the copy, so that a toast writes and
  // fades its own parts and not the template's.
  text_ = original.MapIntoCopy(original.text_.Get(), copy);
  canvasGroup_ = original.MapIntoCopy(original.canvasGroup_.Get(), copy);
}

engine::Task<void> ToastView::ShowAsync(std::string message) {
  return RunCourse(engine::Ref<ToastView>(this), std::move(message));
}

engine::Task<void> ToastView::RunCourse(engine::Ref<ToastView> original, std::string message) {
  if (!original) throw engine::InvalidOperationException("The toast's template is gone.");
  engine::Ref<ToastView> instance = original->Show(nullptr);
  if (auto* c = instance->canvas()) c->SetSortingOrder(SortingOrder);
  if (auto* label = instance->Text()) label->SetText(std::move(message));
  engine::Ref<engine::CanvasGroup> group = instance->canvasGroup();
  // Transparent before the first wait, so the fade starts from nothing.
  if (group) group->SetAlpha(0.f);

  // A copy destroyed under the toast (a scene change) ends its course quietly.
  auto fadeIn = FadeGroup(group, 1.f);
  co_await fadeIn;
  // The copy can vanish during any wait, so it is checked again after each one before the course
  // goes on.
  if (!instance) co_return;
  auto hold = engine::Delay(1000);
  co_await hold;
  if (!instance) co_return;
  auto fadeOut = FadeGroup(group, 0.f);
  co_await fadeOut;
  if (instance) instance->Close();
}

}  // namespace hv

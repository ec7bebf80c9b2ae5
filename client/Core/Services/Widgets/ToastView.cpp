#include "Core/Services/Widgets/ToastView.h"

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
  text_ = original.MapIntoCopy(original.text_.Get(), copy);
  canvasGroup_ = original.MapIntoCopy(original.canvasGroup_.Get(), copy);
}

engine::Task<void> ToastView::ShowAsync(std::string message) {
  ToastView* instance = Show(nullptr);
  return instance->RunCourseAsync(std::move(message));
}

engine::Task<void> ToastView::RunCourseAsync(std::string message) {
  if (auto* c = canvas()) c->SetSortingOrder(SortingOrder);
  if (auto* label = Text()) label->SetText(std::move(message));
  engine::Ref<engine::CanvasGroup> group = canvasGroup();
  if (group) group->SetAlpha(0.f);

  // A copy destroyed under the toast (a scene change) ends its course quietly: a
  // cancellation, never reported.
  auto fadeIn = FadeGroup(group, 1.f);
  co_await fadeIn;
  auto hold = engine::Delay(1000, DestroyToken());
  co_await hold;
  auto fadeOut = FadeGroup(group, 0.f);
  co_await fadeOut;
  Close();
}

}  // namespace hv

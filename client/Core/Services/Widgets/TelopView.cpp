/*
 * Plays captions one after another, each as a fresh copy of the template. A show takes the
 * semaphore, waits for the current caption to leave, slides its own copy in and only then records
 * it as current and lets a tap close it. Closing slides the cell out and destroys it, and whoever
 * asked for the close waits for the cell reference to turn null. The semaphore is held through the
 * slide-in, not for the time a caption stays on screen.
 */
#include "Core/Services/Widgets/TelopView.h"

#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/TweenManager.h"
#include "engine/Tween/ValueTween.h"

namespace hv {

namespace {

std::shared_ptr<engine::Tween> TweenAnchoredPosition(engine::RectTransform& rect, engine::Vector2 end,
                                                     float duration) {
  return engine::TweenProperty(rect, &engine::RectTransform::anchoredPosition,
                               &engine::RectTransform::SetAnchoredPosition, end, duration);
}

}  // namespace

engine::Task<void> TelopView::ShowTelop(TelopCaption caption) {
  const engine::CancellationToken ct = DestroyToken();
  // Waited for outside the try: a wait that is cancelled has not taken the semaphore and must not
  // release it.
  auto entered = semaphore->WaitAsync(ct);
  co_await entered;
  std::exception_ptr failure;
  try {
    auto closed = CloseCurrentTelop();
    co_await closed;
    if (!cellTemplate) throw engine::OperationCanceledException("The caption strip has no caption template.");
    auto* object = engine::Instantiate(&cellTemplate->object(), &this->object());
    object->SetActive(true);
    engine::Ref<TelopCell> cell = object->GetComponent<TelopCell>();
    cell->Setup(caption);

    // Out of sight for one frame, so that its layout and height are known.
    engine::Ref<engine::RectTransform> rect = &cell->SelfRectTransform();
    const engine::Vector2 home = rect->anchoredPosition();
    rect->SetAnchoredPosition({home.x, -9999.f});
    auto laidOut = engine::WaitForEndOfFrame(ct);
    co_await laidOut;
    // The cell can be destroyed during the frame just awaited.
    if (!rect) throw engine::OperationCanceledException("The caption is gone.");

    // With a height of 80 and a home y of 0, the caption starts at -160 and rises to 0.
    rect->SetAnchoredPosition({home.x, -2.f * rect->rect().height});
    auto slideIn = TweenAnchoredPosition(*rect, home, SlideDuration);
    slideIn->SetEase(engine::Ease::OutCubic).SetLink(&this->object());
    auto slid = slideIn->AwaitCompletion(ct);
    co_await slid;

    if (cell) {
      currentCell = cell;
      engine::Ref<TelopView> self(this);
      // Added after the handler from Setup, and only once the cell is in place: a tap during the
      // slide-in runs the action but does not close the caption.
      cell->Button()->onClick.AddListener([self] {
        if (self) self->CloseCurrentTelop().Forget();
      });
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // The exception is held back until here so that success and failure both release the semaphore,
  // and the next caption gets its turn.
  semaphore->Release();
  if (failure) std::rethrow_exception(failure);
}

engine::Task<void> TelopView::CloseCurrentTelop() {
  // A destroyed cell reads as null here, so currentCell needs no reset after a close.
  if (!currentCell) co_return;
  const engine::CancellationToken ct = DestroyToken();
  engine::Ref<TelopCell> cell = currentCell;
  auto& rect = cell->SelfRectTransform();
  // A tap and the next caption may both ask for the close. The second finds the slide running,
  // starts no other and just waits for the same cell to go.
  if (!engine::TweenManager::Current().IsTweening(&rect)) {
    const engine::Vector2 from = rect.anchoredPosition();
    auto slideOut = TweenAnchoredPosition(rect, {from.x, from.y - 2.f * rect.rect().height}, SlideDuration);
    slideOut->SetEase(engine::Ease::InCubic).SetLink(&object());
    slideOut->OnComplete([cell] {
      if (cell) engine::Destroy(&cell->object());
    });
  }
  try {
    auto gone = engine::WaitUntil([cell] { return !cell; }, ct);
    co_await gone;
  } catch (const engine::OperationCanceledException&) {
    // The view went away first: nothing is left to wait for.
  }
}

}  // namespace hv

/*
 * Shows captions from TelopService one after another, each sliding in from below its resting
 * place. A new caption first closes the current one and waits until its object is destroyed, then
 * copies the template. The semaphore brackets the whole exchange, from closing the old caption to
 * the end of the new one's slide.
 */
#include "Core/Views/TelopView.h"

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

void TelopView::OnStart() {
  ct = DestroyToken();
  engine::Ref<TelopView> self(this);
  TelopService::OnTelop()
      .Subscribe([self](const TelopData& data) {
        if (self) ShowTelop(self, data).Forget();
      })
      .AddTo(this);
}

engine::Task<void> TelopView::ShowTelop(engine::Ref<TelopView> self, TelopData data) {
  // Copied out of the view, because self may be empty by the time Release runs.
  auto semaphore = self->semaphore;
  const engine::CancellationToken ct = self->ct;
  auto entered = semaphore->WaitAsync(ct);
  // A wait cancelled here throws before the try block, so a slot that was never taken is not
  // released.
  co_await entered;
  std::exception_ptr failure;
  try {
    auto closed = CloseCurrentTelop(self);
    co_await closed;
    if (!self || !self->cellTemplate) throw engine::OperationCanceledException("The caption strip is gone.");
    auto* object = engine::Instantiate(&self->cellTemplate->object(), &self->object());
    object->SetActive(true);
    engine::Ref<TelopCell> cell = object->GetComponent<TelopCell>();
    cell->Setup(data);

    // Out of sight for one frame, so that its layout and height are known.
    engine::Ref<engine::RectTransform> rect = &cell->SelfRectTransform();
    const engine::Vector2 home = rect->anchoredPosition();
    rect->SetAnchoredPosition({home.x, -9999.f});
    auto laidOut = engine::WaitForEndOfFrame(ct);
    co_await laidOut;
    if (!rect) throw engine::OperationCanceledException("The caption is gone.");

    // Starts two heights below zero: a caption 120 high rises from y = -240 to its home position.
    rect->SetAnchoredPosition({home.x, -2.f * rect->rect().height});
    auto slideIn = TweenAnchoredPosition(*rect, home, SlideDuration);
    slideIn->SetEase(engine::Ease::OutCubic).SetLink(&self->object());
    auto slid = slideIn->AwaitCompletion(ct);
    co_await slid;

    // Only a caption that has finished sliding in becomes the current one and closes on a tap.
    // Before that, a tap runs just its own action.
    if (self && cell) {
      self->currentCell = cell;
      cell->Button()->onClick.AddListener([self] {
        if (self) CloseCurrentTelop(self).Forget();
      });
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Runs on success and failure alike, so the next caption can enter; the stored exception goes on
  // afterwards.
  semaphore->Release();
  if (failure) std::rethrow_exception(failure);
}

engine::Task<void> TelopView::CloseCurrentTelop(engine::Ref<TelopView> self) {
  if (!self || !self->currentCell) co_return;
  engine::Ref<TelopCell> cell = self->currentCell;
  auto& rect = cell->SelfRectTransform();
  // A close that finds the slide already running, as when a new caption follows a tap, starts no
  // second one and only waits below.
  if (!engine::TweenManager::Current().IsTweening(&rect)) {
    const engine::Vector2 from = rect.anchoredPosition();
    auto slideOut = TweenAnchoredPosition(rect, {from.x, from.y - 2.f * rect.rect().height}, SlideDuration);
    slideOut->SetEase(engine::Ease::InCubic).SetLink(&self->object());
    slideOut->OnComplete([cell] {
      if (cell) engine::Destroy(&cell->object());
    });
  }
  const engine::CancellationToken ct = self->ct;
  try {
    auto gone = engine::WaitUntil([cell] { return !cell; }, ct);
    co_await gone;
  } catch (const engine::OperationCanceledException&) {
    // The view went away first: nothing is left to wait for.
  }
}

}  // namespace hv

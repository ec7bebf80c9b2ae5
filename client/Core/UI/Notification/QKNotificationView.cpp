/*
 * Runs each card's life as coroutines. ShowAsync waits for a one-slot semaphore, copies the
 * template, slides the card in and starts HideLaterAsync, which removes it after the hold. The
 * slot is freed when the slide ends, not when the card leaves, so a waiting card can replace the
 * current one early. currentShowingCell ties the two together: ShowAsync sets it after the slide,
 * and HideLaterAsync acts only while it still names its own card.
 */
#include "Core/UI/Notification/QKNotificationView.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/TweenSequence.h"
#include "engine/Tween/ValueTween.h"

namespace hv {

namespace {

void Vibrate(IVibrationService* vibration) { vibration->Vibrate(VibrationType::ImpactMedium); }

std::shared_ptr<engine::Tween> MoveTo(engine::RectTransform& rect, engine::Vector2 end, float duration) {
  return engine::TweenProperty(rect, &engine::RectTransform::anchoredPosition,
                               &engine::RectTransform::SetAnchoredPosition, end, duration);
}

}  // namespace

engine::Task<void> QKNotificationView::ShowAsync(QKNotificationData data) {
  const engine::CancellationToken ct = DestroyToken();
  // This local share keeps the semaphore alive if the view is destroyed during a wait, so the
  // release at the end touches no member.
  std::shared_ptr<engine::AsyncSemaphore> gate = semaphore;
  try {
    auto entered = gate->WaitAsync(ct);
    co_await entered;
  } catch (const engine::OperationCanceledException&) {
    // The slot was never taken here, so it must not be released.
    co_return;  // the view went away while this one waited
  }
  try {
    auto sequence = engine::TweenSequence::Create();
    // A card already closed or swiped away leaves an empty reference, and then nothing shrinks.
    if (engine::Ref<QKNotificationCell> previous = currentShowingCell) {
      auto shrink = engine::TweenScale(previous->object().transform(), 0.f, SlideDuration);
      shrink->SetEase(engine::Ease::InCubic);
      shrink->OnComplete([previous] {
        if (previous) engine::Destroy(&previous->object());
      });
      sequence->Append(shrink);
    }
    if (!cellTemplate) throw engine::OperationCanceledException("The banner has no card template.");
    auto* object = engine::Instantiate(&cellTemplate->object(), &this->object());
    object->SetActive(true);
    engine::Ref<QKNotificationCell> cell = object->GetComponent<QKNotificationCell>();
    // Must come before Setup, which would otherwise fill in the template's own labels and buttons.
    cell->BindPartsLike(*cellTemplate);
    cell->Setup(data, presentBoxOpened_);

    auto& rect = cell->SelfRectTransform();
    const engine::Vector2 rest = rect.anchoredPosition();
    // Starts two widths to the left of its resting place: a 400-wide card resting at x = 0 starts
    // at -800.
    rect.SetAnchoredPosition({-2.f * rect.rect().width, rest.y});
    auto slideIn = MoveTo(rect, rest, SlideDuration);
    slideIn->SetEase(engine::Ease::OutCubic);
    // Joined, not appended, so the slide runs alongside the previous card's shrinking.
    sequence->Join(slideIn);
    sequence->SetLink(&this->object());

    Vibrate(vibration_);
    VibrateAgainAsync(vibration_, ct).Forget();

    auto slid = sequence->AwaitCompletion(ct);
    co_await slid;
    // The lines below write to the view, so a view destroyed during the wait must stop here.
    if (ct.IsCancellationRequested()) throw engine::OperationCanceledException("The banner is gone.");

    currentShowingCell = cell;
    engine::Debug::Log("notification banner: \"{}\"{}", data.Title, data.ShouldShowActionButton() ? " with its action" : "");
    // Not awaited: waiting for the hold would keep the slot taken and delay the next card by five
    // seconds.
    HideLaterAsync(engine::Ref<QKNotificationView>(this), cell, ct).Forget();
  } catch (const engine::OperationCanceledException&) {
    // The view or the card went away: nothing more to show.
  } catch (const std::exception& e) {
    engine::Debug::LogError("notification banner: a card could not be shown: {}", e.what());
  }
  // Reached after either handler too, so a card that failed does not block those waiting.
  gate->Release();
}

engine::Task<void> QKNotificationView::VibrateAgainAsync(IVibrationService* vibration, engine::CancellationToken ct) {
  try {
    auto pause = engine::DelaySeconds(SecondVibrationDelay, engine::DelayType::Realtime, ct);
    co_await pause;
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  Vibrate(vibration);
}

engine::Task<void> QKNotificationView::HideLaterAsync(engine::Ref<QKNotificationView> self,
                                                      engine::Ref<QKNotificationCell> cell,
                                                      engine::CancellationToken ct) {
  try {
    auto hold = engine::DelaySeconds(ShowSeconds, engine::DelayType::Realtime, ct);
    co_await hold;
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  // The card may have been closed, or a newer one may have taken its place, during the hold.
  if (!self || !cell || self->currentShowingCell.Get() != cell.Get()) co_return;
  auto& rect = cell->SelfRectTransform();
  auto slideOut = MoveTo(rect, {-2.f * rect.rect().width, rect.anchoredPosition().y}, SlideDuration);
  slideOut->SetEase(engine::Ease::InCubic).SetLink(&self->object());
  slideOut->OnComplete([self, cell] {
    if (self && self->currentShowingCell.Get() == cell.Get()) self->currentShowingCell = nullptr;
    if (cell) engine::Destroy(&cell->object());
  });
}

}  // namespace hv

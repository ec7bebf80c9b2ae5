/*
 * Slides a dialog's body in and out and reports each motion to callers as a task. ShowAsync loads
 * the extra assets, then hands InternalShowAsync to DoDialogTaskAsync, which waits for the moment
 * the caller asked for rather than for the whole motion; CloseAsync does the same with
 * InternalCloseAsync. isShowing_ is true only from the end of the show motion to the start of the
 * close, and the two tween fields cover the motions themselves. A finished close and a cancelled
 * show or close both end in Cleanup, which by default destroys the dialog.
 */
#include "View/UI/Dialog.h"

#include "View/UI/DialogService.h"
#include "View/UI/DialogTaskCompletionSource.h"

#include "AV/ISoundEffectService.h"
#include "Base/RectTransformExtensions.h"
#include "Base/ServiceLocator.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/UI/RectTransform.h"

#include <algorithm>
#include <string>

namespace hv {

namespace {

const char* const kCanceled = "The operation was canceled.";

// Tells the event's observers of the cancellation before failing with it.
void ThrowIfCanllationRequestedWithObserver(const engine::CancellationToken& ct, engine::Subject<Dialog*>& subject) {
  if (!ct.IsCancellationRequested()) return;
  subject.OnError(std::make_exception_ptr(engine::OperationCanceledException(kCanceled)));
  throw engine::OperationCanceledException(kCanceled);
}

// Where the app plays sounds; a dialog shown without them (a tool, a test) is silent.
void PlayPackageSound(int32_t seId) {
  if (auto* sounds = ServiceLocator::TryGet<ISoundEffectService>()) sounds->PlayPackageCommonSE(seId);
}

}  // namespace

Dialog::Dialog()
    : ShownTweenFactory(std::make_shared<FromBottomToCenterTweenFactory>()),
      HiddenTweenFactory(std::make_shared<FromCurrentToBottomTweenFactory>()) {}

void Dialog::OnCreate() {
  DialogBase::OnCreate();
  SetOutSideScreenPosition();
  KeepBodyOutsideScreen();
}

void Dialog::OnDestroy() {
  DialogBase::OnDestroy();
  // The only place assets are unloaded: a dialog that is closed but kept holds on to them until it
  // is destroyed.
  UnloadDialogAssets();
}

void Dialog::KeepBodyOutsideScreen() {
  auto* rt = engine::RectTransform::Of(body_.Get());
  if (!rt) return;
  outSideScreenDisposable_.Set(rt->dimensionsChanged.AddListener([self = engine::Ref<Dialog>(this)] {
    if (self) self->SetOutSideScreenPosition();
  }));
}

void Dialog::SetOutSideScreenPosition() {
  auto* rt = engine::RectTransform::Of(body_.Get());
  if (!rt) return;
  engine::Vector2 center;
  engine::Vector2 bottom;
  if (const engine::Canvas* through = MotionCanvas(*rt, canvas())) {
    center = RectTransformExtensions::GetLocalPointScreenMiddleCenter(*rt, *through);
    bottom = RectTransformExtensions::GetLocalPointScreenBottomCenter(*rt, *through);
  }
  // Puts the body's top edge on the screen's bottom edge, whatever its pivot. With the bottom at y
  // = -300, a height of 400 and a pivot of 0.5, y becomes -300 - 200 = -500, and the top edge lies
  // at -500 + 200 = -300.
  rt->SetLocalPosition({center.x, bottom.y - rt->rect().height * (1.f - rt->pivot().y), 0.f});
}

bool Dialog::IsAnimating() const {
  return (shownTween_ && shownTween_->IsPlaying()) || (hiddenTween_ && hiddenTween_->IsPlaying());
}

void Dialog::Show() { ShowAsync(DialogCompletionTiming::ShowingStarted, {}).Forget(); }

void Dialog::Close() {
  // A quick tap on close while the body still slides in closes it once it is in,
  // rather than failing as an early CloseAsync does.
  if (!isShowing_ && shownTween_ && shownTween_->IsPlaying()) {
    // The flag lets further taps during the same motion pass without queuing a second close.
    if (!closeAfterShow_) CloseAfterShowAsync().Forget();
    return;
  }
  CloseAsync(DialogCompletionTiming::ClosingStarted, {}).Forget();
}

engine::Task<void> Dialog::CloseAfterShowAsync() {
  closeAfterShow_ = true;
  engine::Ref<Dialog> self(this);
  // Waits for the field to be cleared, not for the tween to stop playing. InternalShowAsync clears
  // it and sets isShowing_ with no wait between, so the check below sees the finished state; a
  // test on IsPlaying could resume too early.
  auto shown = engine::WaitWhile([self] { return self && self->shownTween_ != nullptr; }, DestroyToken());
  co_await shown;
  closeAfterShow_ = false;
  // A cancelled show has cleaned up instead: nothing is left to close.
  if (isShowing_ && !IsAnimating()) CloseAsync(DialogCompletionTiming::ClosingStarted, {}).Forget();
}

void Dialog::CompleteShowAnimation() {
  // Ends only the motion; isShowing_ is still set by InternalShowAsync when its own wait resumes.
  if (shownTween_) shownTween_->Complete();
}

void Dialog::ShowInternal() { InternalShowAsync({}).Forget(); }

void Dialog::DestroySelf() {
  if (isDestroyed_) return;
  // Set before the service is called, so a call that comes back here during the destruction does
  // nothing.
  isDestroyed_ = true;
  // Optional: a dialog destroyed after the services were shut down does not revive them.
  if (auto* service = ServiceLocator::TryGet<DialogService>()) service->DestroyDialog(this);
}

engine::Task<bool> Dialog::ShowAsync(DialogCompletionTiming timing, engine::CancellationToken ct) {
  if (isShowing_) throw engine::InvalidOperationException("ShowAsync was called already.");
  if (IsAnimating()) throw engine::InvalidOperationException("ShowAsync was called while animating.");
  // A caller without a usable token gets the dialog's own, so destroying the dialog cancels the
  // show.
  if (!ct.CanBeCanceled()) ct = DestroyToken();

  bool canceled = false;
  try {
    auto load = LoadDialogAssetsAsync(ct);
    co_await load;
    ct.ThrowIfCancellationRequested();
  } catch (const engine::OperationCanceledException&) {
    canceled = true;
  }
  // A cancelled load gives false, not an exception, and by default destroys the dialog. Other load
  // failures go on to the caller.
  if (canceled) {
    Cleanup();
    co_return false;
  }

  // Made before InternalShowAsync is called, so it is in place when that raises OnShown.
  auto source = std::make_shared<DialogTaskCompletionSource>(*this, timing);
  auto run = DoDialogTaskAsync(source, InternalShowAsync(ct));
  co_return co_await run;
}

engine::Task<bool> Dialog::CloseAsync(DialogCompletionTiming timing, engine::CancellationToken ct) {
  // A close never reaches the two showing moments, so they are refused before any state changes.
  if (timing == DialogCompletionTiming::ShowingStarted || timing == DialogCompletionTiming::ShowingFinished) {
    throw engine::ArgumentException("CloseAsync with " + std::string(DialogCompletionTimingName(timing)) +
                                    " is not allowed.");
  }
  // Still false while the body slides in, so a direct call then fails here; Close() defers
  // instead.
  if (!isShowing_) throw engine::InvalidOperationException("CloseAsync was called before ShowAsync had not been finished.");
  if (IsAnimating()) throw engine::InvalidOperationException("CloseAsync was called while animating.");
  if (!ct.CanBeCanceled()) ct = DestroyToken();

  auto source = std::make_shared<DialogTaskCompletionSource>(*this, timing);
  auto run = DoDialogTaskAsync(source, InternalCloseAsync(ct));
  co_return co_await run;
}

void Dialog::FitBodyToScreen() {
  auto* body = engine::RectTransform::Of(body_.Get());
  auto* area = engine::RectTransform::Of(&object());
  if (!body || !area) return;
  // A body taller or wider than the screen (a phone's landscape, a small window) is
  // shown smaller, whole, with a margin; one that fits keeps its size.
  constexpr float kMargin = 16;
  const engine::Rect size = body->rect(), screen = area->rect();
  if (size.width <= 0 || size.height <= 0) return;
  // The 1 in the list stops small bodies from growing. A 600 x 500 body on an 800 x 400 screen
  // gets min(1, 768 / 600 = 1.28, 368 / 500 = 0.736) = 0.736 and is drawn 368 high.
  const float scale = std::min({1.f, (screen.width - 2 * kMargin) / size.width,
                                (screen.height - 2 * kMargin) / size.height});
  // A screen no larger than both margins (32) in one direction gives zero or less; the body then
  // keeps the scale it had.
  if (scale > 0) body->SetLocalScale({scale, scale, 1});
}

engine::Task<void> Dialog::InternalShowAsync(engine::CancellationToken ct) {
  engine::Ref<Dialog> self(this);
  ThrowIfCanllationRequestedWithObserver(ct, OnShown);
  // From now on a resize no longer moves the body.
  outSideScreenDisposable_.Set({});
  FitBodyToScreen();
  OnShown.OnNext(this);
  // A subscriber may have destroyed the dialog at once.
  if (!self) throw engine::OperationCanceledException(kCanceled);
  PlayPackageSound(OpenSeId);

  if (auto* rt = engine::RectTransform::Of(body_.Get())) {
    auto tween = ShownTweenFactory->CreateTween(canvas(), *rt, AnimationDuration, &object());
    // Stored before playing, so IsAnimating, Close and CompleteShowAnimation can see the motion
    // while this coroutine waits.
    shownTween_ = tween;
    tween->Play();
    // The motion is not cut short: a cancellation during it is seen once it has played.
    auto done = tween->AwaitCompletion();
    co_await done;
  }

  ThrowIfCanllationRequestedWithObserver(ct, OnShown);
  shownTween_ = nullptr;
  isShowing_ = true;
}

engine::Task<void> Dialog::InternalCloseAsync(engine::CancellationToken ct) {
  engine::Ref<Dialog> self(this);
  ThrowIfCanllationRequestedWithObserver(ct, OnClosed);
  // Lowered before observers run: one that calls CloseAsync from OnClosed gets an exception
  // instead of starting a second close.
  isShowing_ = false;
  OnClosed.OnNext(this);
  // A subscriber may have destroyed the dialog at once.
  if (!self) throw engine::OperationCanceledException(kCanceled);
  PlayPackageSound(CloseSeId);

  if (auto* rt = engine::RectTransform::Of(body_.Get())) {
    auto tween = HiddenTweenFactory->CreateTween(canvas(), *rt, AnimationDuration, &object());
    hiddenTween_ = tween;
    tween->Play();
    auto done = tween->AwaitCompletion();
    co_await done;
  }

  ThrowIfCanllationRequestedWithObserver(ct, OnClosed);
  // The show removed the resize listener. A dialog kept for another show needs it back, or a
  // resize while hidden could bring the body into view.
  if (!AutoDestroyOnClosed) KeepBodyOutsideScreen();
  Cleanup();
}

engine::Task<bool> Dialog::DoDialogTaskAsync(std::shared_ptr<DialogTaskCompletionSource> source,
                                             engine::Task<void> task) {
  engine::Ref<Dialog> self(this);
  // The caller's wait may end long before the motion does, as with ClosingStarted, so a later
  // cancellation or failure is handled here. The state is held weakly because it holds this
  // callback, and a strong pointer would keep both alive in a cycle.
  task.OnCompleted([self, state = std::weak_ptr<engine::detail::TaskState<void>>(task.State())] {
    auto s = state.lock();
    if (!s) return;
    if (s->status == engine::TaskStatus::Canceled) {
      if (self) self->Cleanup();
    } else if (s->status == engine::TaskStatus::Faulted) {
      engine::UnobservedExceptions::Publish(s->error);
    }
  });

  auto completion = source->GetTask();
  bool succeeded = false;
  bool canceled = false;
  try {
    co_await completion;
    succeeded = true;
  } catch (const engine::OperationCanceledException&) {
    canceled = true;
  } catch (...) {
  }
  // May follow the Cleanup of the callback above for the same cancellation; the second one resets
  // the same fields, and DestroySelf acts only once.
  if (canceled) Cleanup();
  co_return succeeded;
}

engine::Task<void> Dialog::LoadDialogAssetsAsync(engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  if (!AssetsLoader || isAssetsLoaded_) co_return;
  // The local copy keeps the loader alive through the wait even if AssetsLoader is replaced
  // meanwhile.
  auto loader = AssetsLoader;
  auto load = loader->LoadAssetsAsync(ct);
  co_await load;
  ct.ThrowIfCancellationRequested();
  isAssetsLoaded_ = true;
  OnAssetsLoaded.OnNext();
}

void Dialog::UnloadDialogAssets() {
  if (!AssetsLoader || !isAssetsLoaded_) return;
  AssetsLoader->UnlaodAssets();
  isAssetsLoaded_ = false;
  OnAssetsUnloaded.OnNext();
}

void Dialog::Cleanup() {
  isShowing_ = false;
  // Clearing this also ends the wait in CloseAfterShowAsync, which then finds isShowing_ false and
  // closes nothing.
  shownTween_ = nullptr;
  hiddenTween_ = nullptr;
  if (AutoDestroyOnClosed) DestroySelf();
}

}  // namespace hv

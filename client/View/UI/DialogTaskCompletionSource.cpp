/*
 * Links a dialog's events to one awaitable outcome: the constructor subscribes to its destruction
 * and to either its shown or its closed event, and all handlers settle the same shared state.
 */
#include "View/UI/DialogTaskCompletionSource.h"

#include "View/UI/Dialog.h"

#include "engine/Core/FrameLoop.h"

namespace hv {

DialogTaskCompletionSource::DialogTaskCompletionSource(Dialog& dialog, DialogCompletionTiming timing)
    : completionTiming_(timing) {
  // Copies share the one completion state.
  engine::TaskCompletionSource<void> source = *this;
  auto fail = [source](std::exception_ptr error) mutable {
    if (engine::IsCancellation(error)) {
      source.TrySetCanceled();
    } else {
      source.TrySetException(error);
    }
  };
  dialog.OnDestroyAsObservable().Subscribe([source](const engine::Unit&) mutable { source.TrySetCanceled(); }, fail);

  const bool started = timing == DialogCompletionTiming::ShowingStarted || timing == DialogCompletionTiming::ClosingStarted;
  auto watched = timing == DialogCompletionTiming::ShowingStarted || timing == DialogCompletionTiming::ShowingFinished
                     ? dialog.OnShownAsObservable()
                     : dialog.OnClosedAsObservable();
  engine::Ref<Dialog> self(&dialog);
  watched
      .Subscribe(
          [source, started, self](Dialog* const&) mutable {
            // The started timings complete with the event itself, without looking at the motion.
            if (started) {
              source.TrySetResult();
              return;
            }
            // Waits for the motion that starts with the event to end.
            engine::FrameLoop::Current().Schedule(engine::Phase::Update, [source, self]() mutable {
              // A dialog destroyed during its motion ends the check without a result; the
              // destruction handler does the cancelling.
              if (!self) return true;
              if (self->IsAnimating()) return false;
              source.TrySetResult();
              return true;
            });
          },
          fail)
      .AddTo(dialog);
}

}  // namespace hv

#pragma once
// DialogTaskCompletionSource: completes when a dialog reaches the chosen moment of its
// show or close; the dialog's destruction cancels it, an error on the watched event
// faults it (a cancellation error counts as cancellation). The first outcome wins.

#include "View/UI/DialogCompletionTiming.h"

#include "engine/Async/Task.h"

namespace hv {

class Dialog;

class DialogTaskCompletionSource : public engine::TaskCompletionSource<void> {
 public:
  // Subscribes at once, so make it before the show or close starts.
  DialogTaskCompletionSource(Dialog& dialog, DialogCompletionTiming timing);

  DialogCompletionTiming CompletionTiming() const { return completionTiming_; }

 private:
  DialogCompletionTiming completionTiming_ = DialogCompletionTiming::ClosingFinished;
};

}  // namespace hv

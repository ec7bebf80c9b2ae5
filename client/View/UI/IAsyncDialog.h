#pragma once
// IAsyncDialog: the awaitable show and close of a dialog, completing at the moment the
// caller chose; true when that moment was reached.

#include "View/UI/DialogCompletionTiming.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

namespace hv {

class IAsyncDialog {
 public:
  virtual ~IAsyncDialog() = default;

  // A token that cannot be cancelled stands for "none": the dialog's destruction token is used.
  virtual engine::Task<bool> ShowAsync(DialogCompletionTiming timing, engine::CancellationToken ct) = 0;
  virtual engine::Task<bool> CloseAsync(DialogCompletionTiming timing, engine::CancellationToken ct) = 0;
};

}  // namespace hv

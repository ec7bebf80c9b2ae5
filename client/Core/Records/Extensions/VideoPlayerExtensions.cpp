#include "Core/Records/Extensions/VideoPlayerExtensions.h"

#include <exception>
#include <memory>

namespace hv {

// A coroutine whose first parameter is the player: bound to it, so a destroyed player
// ends the wait and nothing after it runs on the freed player.
engine::Task<void> VideoPlayerExtensions::PrepareAsync(engine::VideoPlayer& self, engine::CancellationToken ct) {
  auto source = std::make_shared<engine::TaskCompletionSource<void>>();
  engine::Disposable completed = self.AddPrepareCompleted([source, ct](engine::VideoPlayer&) {
    if (ct.IsCancellationRequested()) {
      source->TrySetCanceled();
    } else {
      source->TrySetResult();
    }
  });
  // Listening to completion alone would leave the caller waiting for ever on a
  // failed preparation or a cancelled token.
  engine::Disposable errored = self.AddErrorReceived([source](engine::VideoPlayer&, const std::string& message) {
    source->TrySetException(std::make_exception_ptr(engine::VideoException(message)));
  });
  auto canceled = ct.Register([source] { source->TrySetCanceled(); });

  if (self.isPrepared()) source->TrySetResult();
  self.Prepare();

  std::exception_ptr error;
  auto task = source->GetTask();
  try {
    co_await task;
  } catch (...) {
    error = std::current_exception();
  }
  canceled.Dispose();
  completed.Dispose();
  errored.Dispose();
  if (error) std::rethrow_exception(error);
}

}  // namespace hv

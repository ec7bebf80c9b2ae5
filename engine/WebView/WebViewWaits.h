#pragma once
// The waits both web-view engines hand out: a completion that `ct` (or the view's
// going) ends with OperationCanceledException. Engine-internal.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <memory>

namespace engine::webview_internal {

template <class T>
Task<T> AwaitCompletion(std::shared_ptr<TaskCompletionSource<T>> source, CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  auto registration = ct.Register([source] { source->TrySetCanceled(); });
  auto done = source->GetTask();
  co_return co_await done;
}

}  // namespace engine::webview_internal

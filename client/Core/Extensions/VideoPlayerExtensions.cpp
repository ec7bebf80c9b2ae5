/*
 * Turns a video player's preparation into one awaitable task. Completion, error, cancellation and
 * destruction race to settle a shared source, the first one wins, and the listeners are removed
 * before the result reaches the caller.
 */
#include "Core/Extensions/VideoPlayerExtensions.h"

#include "engine/Scene/Ref.h"

#include <exception>
#include <memory>

namespace hv {

namespace {

engine::Task<void> PrepareImpl(engine::Ref<engine::VideoPlayer> player, engine::CancellationToken ct) {
  auto source = std::make_shared<engine::TaskCompletionSource<void>>();
  engine::Disposable completed = player->AddPrepareCompleted([source, ct](engine::VideoPlayer&) {
    if (ct.IsCancellationRequested()) {
      source->TrySetCanceled();
    } else {
      source->TrySetResult();
    }
  });
  // Listening to completion alone would leave the caller waiting for ever on a
  // failed preparation, a cancelled token or a destroyed player.
  engine::Disposable errored = player->AddErrorReceived([source](engine::VideoPlayer&, const std::string& message) {
    source->TrySetException(std::make_exception_ptr(engine::VideoException(message)));
  });
  auto canceled = ct.Register([source] { source->TrySetCanceled(); });
  auto destroyed = player->DestroyToken().Register([source] { source->TrySetCanceled(); });

  // A player prepared beforehand settles the source here; a later TrySet call then changes
  // nothing.
  if (player->isPrepared()) source->TrySetResult();
  player->Prepare();

  std::exception_ptr error;
  auto task = source->GetTask();
  try {
    co_await task;
  } catch (...) {
    // Held back until the four registrations are disposed, so a failure detaches them just as
    // success does.
    error = std::current_exception();
  }
  canceled.Dispose();
  destroyed.Dispose();
  completed.Dispose();
  errored.Dispose();
  if (error) std::rethrow_exception(error);
}

}  // namespace

engine::Task<void> VideoPlayerExtensions::PrepareAsync(engine::VideoPlayer& self, engine::CancellationToken ct) {
  // The Ref goes by value into the coroutine, which outlives this call's reference parameter.
  return PrepareImpl(engine::Ref<engine::VideoPlayer>(&self), std::move(ct));
}

}  // namespace hv

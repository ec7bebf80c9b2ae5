#pragma once
// Waits on the frame loop: delays, frames, phases and conditions, plus WhenAll,
// WhenAny, an async semaphore and work on a thread pool.
//
//   auto delay = engine::Delay(1000, ct);                          // scaled milliseconds
//   co_await delay;
//   auto pause = engine::DelaySeconds(2.0, engine::DelayType::Unscaled, ct);
//   co_await pause;
//   auto late = engine::Yield(engine::Phase::LateUpdate, ct);
//   co_await late;
//   auto ready = engine::WaitUntil([&] { return loaded; }, ct);    // tested every Update
//   co_await ready;
//   auto heavy = engine::RunOnThreadPool([] { return Heavy(); }, ct);
//   int n = co_await heavy;
//
// Rules: a wait is first tested at the next pass of its phase; a Delay never ends in
// the frame it started; a cancelled token ends the wait at once with
// OperationCanceledException. A predicate captured by reference must outlive the
// wait (the awaiting coroutine keeps it alive when it is a local). Each wait is named
// before it is awaited: the g++ 12 rule in Task.h. Main thread only.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Core/FrameLoop.h"

#include <chrono>
#include <deque>
#include <functional>
#include <type_traits>
#include <vector>

namespace engine {

enum class DelayType { Scaled, Unscaled, Realtime };

/* DELAYS */
Task<void> Delay(int milliseconds, CancellationToken ct = {});
Task<void> Delay(int milliseconds, DelayType type, CancellationToken ct = {}, Phase phase = Phase::Update);
Task<void> Delay(std::chrono::milliseconds duration, DelayType type = DelayType::Scaled, CancellationToken ct = {},
                 Phase phase = Phase::Update);
Task<void> DelaySeconds(double seconds, CancellationToken ct = {});
Task<void> DelaySeconds(double seconds, DelayType type, CancellationToken ct = {}, Phase phase = Phase::Update);

/* FRAMES AND PHASES */
// Ends once `frames` more frames have started, tested in `phase`.
Task<void> DelayFrames(int frames, CancellationToken ct = {}, Phase phase = Phase::Update);
// Ends in `phase` of the next frame.
Task<void> NextFrame(CancellationToken ct = {}, Phase phase = Phase::Update);
// Ends at the next pass of `phase` (later in this frame when that phase is still ahead).
Task<void> Yield(Phase phase = Phase::Update, CancellationToken ct = {});
Task<void> WaitForFixedStep(CancellationToken ct = {});
Task<void> WaitForEndOfFrame(CancellationToken ct = {});

/* CONDITIONS */
Task<void> WaitUntil(std::function<bool()> pred, CancellationToken ct = {}, Phase phase = Phase::Update);
Task<void> WaitWhile(std::function<bool()> pred, CancellationToken ct = {}, Phase phase = Phase::Update);

/* COMBINATORS */
namespace detail {
// Ends when t ends, however it ends, without taking its result.
template <class T>
Task<void> AwaitEnd(Task<T> t) {
  CompletionAwaiter<T> done{t.State()};  // named: the g++ 12 rule in Task.h
  co_await done;
}
}  // namespace detail

// Waits for every task; then rethrows the first failure in list order, if any.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  for (auto& t : tasks) {
    detail::CompletionAwaiter<T> done{t.State()};  // named: the g++ 12 rule in Task.h
    co_await done;
  }
  std::vector<T> out;
  out.reserve(tasks.size());
  for (auto& t : tasks) {
    t.State()->awaited = true;
    out.push_back(t.Result());
  }
  co_return out;
}
Task<void> WhenAll(std::vector<Task<void>> tasks);
template <class... T>
  requires(sizeof...(T) > 0)
Task<void> WhenAll(Task<T>... tasks) {
  std::vector<Task<void>> waits{detail::AwaitEnd(tasks)...};
  for (auto& w : waits) co_await w;
  ((tasks.State()->awaited = true), ...);
  (tasks.State()->RethrowIfFailed(), ...);
}

// Ends when the first task ends, with its index; the others go on.
template <class T>
Task<size_t> WhenAny(std::vector<Task<T>> tasks) {
  if (tasks.empty()) throw ArgumentException("WhenAny needs at least one task");
  auto tcs = std::make_shared<TaskCompletionSource<size_t>>();
  for (size_t i = 0; i < tasks.size(); ++i) {
    tasks[i].State()->awaited = true;  // the caller observes the winner through its index
    tasks[i].OnCompleted([tcs, i] { tcs->TrySetResult(i); });
  }
  auto first = tcs->GetTask();
  co_return co_await first;
}

/* SEMAPHORE: waiters enter first in, first out */
class AsyncSemaphore {
 public:
  explicit AsyncSemaphore(int initialCount = 1, int maxCount = 1 << 30) : count_(initialCount), max_(maxCount) {}
  Task<void> WaitAsync(CancellationToken ct = {});
  // Releases one entry: the oldest waiter enters at once.
  void Release();
  int CurrentCount() const { return count_; }
  size_t WaiterCount() const { return waiters_.size(); }

 private:
  struct Waiter {
    std::shared_ptr<TaskCompletionSource<void>> tcs;
    uint64_t id;
  };
  int count_;
  int max_;
  uint64_t nextId_ = 1;
  std::deque<Waiter> waiters_;
};

/* WORKER THREADS */
namespace detail {
void SubmitToThreadPool(std::function<void()> work);
// Jobs submitted and not yet finished (their results may still be on the way to the
// main thread). Tests wait for 0 before tearing down what the results go to.
size_t ThreadPoolJobsInFlight();
}

// Runs fn on a worker thread; the task completes on the main thread (in Input), which
// the result wakes from its wait for the next frame.
// fn must not touch app objects. A cancelled token ends the wait at once; the
// worker's late result is dropped.
template <class F, class R = std::invoke_result_t<F>>
Task<R> RunOnThreadPool(F fn, CancellationToken ct = {}) {
  auto tcs = std::make_shared<TaskCompletionSource<R>>();
  auto target = FrameLoop::Current().GetPostTarget();
  auto reg = ct.Register([tcs] { tcs->TrySetCanceled(); });
  detail::SubmitToThreadPool([tcs, target, fn = std::move(fn)]() mutable {
    std::function<void()> deliver;
    try {
      if constexpr (std::is_void_v<R>) {
        fn();
        deliver = [tcs] { tcs->TrySetResult(); };
      } else {
        auto value = std::make_shared<R>(fn());
        deliver = [tcs, value] { tcs->TrySetResult(std::move(*value)); };
      }
    } catch (...) {
      auto e = std::current_exception();
      deliver = [tcs, e] { tcs->TrySetException(e); };
    }
    target->PostAwaited(std::move(deliver));
  });
  auto done = tcs->GetTask();
  co_return co_await done;
}

}  // namespace engine

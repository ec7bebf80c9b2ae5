/*
 * Builds waits as tasks that are polled from the frame loop, plus a semaphore and a worker pool.
 * The delay, frame and condition waits reduce to a predicate handed to pollUntil, which schedules
 * a poll in the chosen phase and lets either the poll or the token complete one shared source.
 * Their clocks and frame numbers are read when the wait is called, not when it is awaited. Thread
 * pool jobs share a queue guarded by a mutex, and an atomic counter tracks them from submission to
 * end.
 */
#include "engine/Async/Waits.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {

namespace {

double clockFor(DelayType type) {
  auto& loop = FrameLoop::Current();
  switch (type) {
    case DelayType::Scaled: return loop.Time().time;
    case DelayType::Unscaled: return loop.Time().unscaledTime;
    case DelayType::Realtime: return loop.GetClock().Now();
  }
  return 0;
}

// A task that ends once `pred` holds, tested in `phase` from the next pass on, or as
// cancelled when `ct` is. Not a coroutine: a cancelled wait (a destroy cancels many at
// once) then fails its task without throwing and catching inside a frame of its own.
Task<void> pollUntil(Phase phase, std::function<bool()> pred, CancellationToken ct) {
  // An already cancelled token schedules nothing, and the predicate is never called.
  if (ct.IsCancellationRequested()) return FromCanceled();
  struct Poll {
    TaskCompletionSource<void> done;
    CancellationRegistration registration;
  };
  auto poll = std::make_shared<Poll>();
  FrameLoop::Current().Schedule(phase, [poll, pred = std::move(pred)] {
    // After a cancellation the predicate must not run again: what it captured by reference may be
    // gone with the awaiting code.
    if (poll->done.IsCompleted()) return true;
    // An empty predicate counts as met, which is how Yield ends at the first pass.
    if (pred && !pred()) return false;
    if (poll->done.IsCompleted()) return true;  // the predicate's own work cancelled the wait
    // The registration goes before the result is set, so code resumed by the result finds no
    // callback of this wait left.
    poll->registration.Dispose();
    poll->done.TrySetResult();
    return true;
  });
  // Registered last: the poll above is in place when a cancellation ends the wait.
  poll->registration = ct.Register([poll] { poll->done.TrySetCanceled(); });
  return poll->done.GetTask();
}

}  // namespace

Task<void> Delay(std::chrono::milliseconds duration, DelayType type, CancellationToken ct, Phase phase) {
  // Dividing by 1000.0 keeps fractions: 250 ms at clock 10.0 is due at 10.25.
  double due = clockFor(type) + static_cast<double>(duration.count()) / 1000.0;
  int64_t startFrame = FrameLoop::Current().Time().frameCount;
  // A small tolerance so that 30 steps of 1/30 s meet a one-second delay.
  return pollUntil(phase, [due, startFrame, type] {
    // The frame test holds even a zero or negative delay until a later frame.
    return FrameLoop::Current().Time().frameCount > startFrame && clockFor(type) + 1e-9 >= due;
  }, std::move(ct));
}

Task<void> Delay(int milliseconds, CancellationToken ct) {
  return Delay(std::chrono::milliseconds(milliseconds), DelayType::Scaled, std::move(ct), Phase::Update);
}
Task<void> Delay(int milliseconds, DelayType type, CancellationToken ct, Phase phase) {
  return Delay(std::chrono::milliseconds(milliseconds), type, std::move(ct), phase);
}

Task<void> DelaySeconds(double seconds, CancellationToken ct) {
  return DelaySeconds(seconds, DelayType::Scaled, std::move(ct), Phase::Update);
}
Task<void> DelaySeconds(double seconds, DelayType type, CancellationToken ct, Phase phase) {
  double due = clockFor(type) + seconds;
  int64_t startFrame = FrameLoop::Current().Time().frameCount;
  return pollUntil(phase, [due, startFrame, type] {
    return FrameLoop::Current().Time().frameCount > startFrame && clockFor(type) + 1e-9 >= due;
  }, std::move(ct));
}

Task<void> DelayFrames(int frames, CancellationToken ct, Phase phase) {
  // Called in frame 10 with 3, this ends in frame 13. With 0 or less the target is already met, so
  // the first pass ends it.
  int64_t target = FrameLoop::Current().Time().frameCount + frames;
  return pollUntil(phase, [target] { return FrameLoop::Current().Time().frameCount >= target; }, std::move(ct));
}

Task<void> NextFrame(CancellationToken ct, Phase phase) {
  int64_t startFrame = FrameLoop::Current().Time().frameCount;
  return pollUntil(phase, [startFrame] { return FrameLoop::Current().Time().frameCount > startFrame; },
                   std::move(ct));
}

Task<void> Yield(Phase phase, CancellationToken ct) { return pollUntil(phase, nullptr, std::move(ct)); }
Task<void> WaitForFixedStep(CancellationToken ct) { return Yield(Phase::FixedStep, std::move(ct)); }
Task<void> WaitForEndOfFrame(CancellationToken ct) { return Yield(Phase::EndOfFrame, std::move(ct)); }

Task<void> WaitUntil(std::function<bool()> pred, CancellationToken ct, Phase phase) {
  return pollUntil(phase, std::move(pred), std::move(ct));
}
Task<void> WaitWhile(std::function<bool()> pred, CancellationToken ct, Phase phase) {
  // Unlike in WaitUntil, pred must be callable: the wrapper itself is never empty, so pollUntil
  // always calls it.
  return pollUntil(phase, [p = std::move(pred)] { return !p(); }, std::move(ct));
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  // This loop only waits for the ends. Rethrowing here would leave while later tasks still run.
  for (auto& t : tasks) {
    detail::CompletionAwaiter<void> done{t.State()};  // named: the g++ 12 rule in Task.h
    co_await done;
  }
  for (auto& t : tasks) {
    t.State()->awaited = true;
    t.State()->RethrowIfFailed();
  }
}

Task<void> AsyncSemaphore::WaitAsync(CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  // A newcomer may not pass those already queued, even with an entry free.
  if (count_ > 0 && waiters_.empty()) {
    --count_;
    co_return;
  }
  auto tcs = std::make_shared<TaskCompletionSource<void>>();
  // The id finds this waiter again on cancellation, since its place in the queue shifts as others
  // leave.
  uint64_t id = nextId_++;
  waiters_.push_back(Waiter{tcs, id});
  // Leaving the queue first keeps Release from handing an entry to a cancelled waiter. If Release
  // has already popped it, the loop finds nothing. The callback uses this, so the semaphore must
  // outlive its pending waits.
  auto reg = ct.Register([this, id, tcs] {
    for (auto it = waiters_.begin(); it != waiters_.end(); ++it) {
      if (it->id == id) {
        waiters_.erase(it);
        break;
      }
    }
    tcs->TrySetCanceled();
  });
  auto entered = tcs->GetTask();
  co_await entered;
}

void AsyncSemaphore::Release() {
  if (!waiters_.empty()) {
    auto w = waiters_.front();
    // Popped before it completes, so code resumed by the result sees a consistent queue. count_
    // stays as it is: the entry passes straight to the waiter.
    waiters_.pop_front();
    w.tcs->TrySetResult();
    return;
  }
  // Releases beyond max_ are ignored.
  if (count_ < max_) ++count_;
}

namespace {
class ThreadPool {
 public:
  ThreadPool() {
    // hardware_concurrency may return 0, which gives 2 workers; 6 gives 6 and 16 gives 8.
    unsigned n = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
  }
  ~ThreadPool() {
    {
      // Set under the mutex, so a worker between testing the condition and sleeping cannot miss
      // the wake-up.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    cv_.notify_all();
    for (auto& w : workers_) w.join();
  }
  void Submit(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    cv_.notify_one();
  }

 private:
  void Work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        // Reached with an empty queue only when stopping, so jobs already queued still run before
        // the destructor's join returns.
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Runs without the lock, so other workers can take jobs and this one may submit more.
      job();
    }
  }
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> workers_;
  bool stop_ = false;
};
}  // namespace

namespace {
std::atomic<size_t> gJobsInFlight{0};
}

void detail::SubmitToThreadPool(std::function<void()> work) {
  static ThreadPool pool;
  // Counted before it is queued, so the count cannot read 0 while this job waits.
  ++gJobsInFlight;
  pool.Submit([work = std::move(work)] {
    work();
    // Lowered after work returns; for RunOnThreadPool the result has been posted by then.
    --gJobsInFlight;
  });
}

size_t detail::ThreadPoolJobsInFlight() { return gJobsInFlight.load(); }

}  // namespace engine

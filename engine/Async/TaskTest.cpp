/*
 * Drives tasks, waits, cancellation, sharing, combinators, the semaphore and the thread pool to
 * known points, then checks status, order and results. Coroutines start eagerly, so each call
 * returns after running up to its first pending wait or to its end. Waits tied to the loop end
 * while a test steps frames or time; a completion source resumes its awaiters inside the TrySet
 * call, so the next line can check the outcome. The coroutine lambdas capture nothing and take
 * their data as parameters, since a closure may die before its suspended frame resumes.
 */
#include "engine/Async/Task.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

Task<int> Answer() { co_return 42; }

// Holds the inner task by value in its frame, but log only as a pointer, so the vector must
// outlive the wait.
Task<void> RecordPhaseAfter(Task<void> inner, std::vector<std::string>* log) {
  co_await inner;
  log->push_back(PhaseName(FrameLoop::Current().CurrentPhase()));
}

Task<void> Fail(std::string message) {
  throw InvalidOperationException(message);
  // Never reached, but it makes the function a coroutine: the throw is then stored in the task,
  // and the call returns an already faulted task instead of throwing.
  co_return;
}

// Ends as Canceled, not Faulted, which is why Forget() does not publish it.
Task<void> CancelledWork() {
  throw OperationCanceledException("stop");
  co_return;
}

}  // namespace

TEST(TaskTest, CompletedTaskGivesItsValueToTheAwaiter) {
  engine::testing::TestLoop loop;
  // Answer() has already ended, so the await does not suspend. co_await binds tighter than +,
  // which gives 42 + 1 = 43.
  auto outer = [](Task<int> t) -> Task<int> { co_return co_await t + 1; }(Answer());
  ASSERT_TRUE(outer.IsCompleted());
  EXPECT_EQ(outer.Result(), 43);
}

TEST(TaskTest, ExceptionsPropagateToTheAwaiter) {
  engine::testing::TestLoop loop;
  auto outer = [](Task<void> t) -> Task<std::string> {
    try {
      co_await t;
    } catch (const InvalidOperationException& e) {
      co_return std::string(e.what());
    }
    co_return std::string("none");
  }(Fail("boom"));
  EXPECT_EQ(outer.Result(), "boom");
}

TEST(TaskTest, DelayNeverEndsInTheFrameItStarted) {
  engine::testing::TestLoop loop;
  // Started in the Input phase of a frame with zero length: still ends only in a later frame.
  std::vector<int64_t> endedIn;
  loop.Loop().AddHandler(Phase::Input, [&] {
    // The handler runs in each frame; the guard starts a single wait, in frame 1, so the one entry
    // expected is frame 2.
    if (Time::frameCount() == 1) {
      [](std::vector<int64_t>* out) -> Task<void> {
        auto delay = Delay(0);
        co_await delay;
        out->push_back(Time::frameCount());
      }(&endedIn).Forget();
    }
  });
  engine::testing::RunFrames(1);
  EXPECT_TRUE(endedIn.empty());
  engine::testing::RunFrames(1);
  EXPECT_EQ(endedIn, std::vector<int64_t>{2});
}

TEST(TaskTest, DelayEndsAfterItsScaledTime) {
  engine::testing::TestLoop loop;
  auto t = Delay(1000);
  // The checks bracket the end: still pending after 29 frames, done after the 30th, which fits a
  // step of about 33.3 ms.
  engine::testing::RunFrames(29);
  EXPECT_FALSE(t.IsCompleted());
  engine::testing::RunFrames(1);
  EXPECT_TRUE(t.IsCompleted());
}

TEST(TaskTest, WaitForAHeldConditionEndsAtTheNextPassOfItsPhase) {
  engine::testing::TestLoop loop;
  std::vector<std::pair<int64_t, std::string>> seen;
  Task<void> wait;
  loop.Loop().AddHandler(Phase::Update, [&] {
    if (Time::frameCount() == 1) {
      wait = [](decltype(seen)* out) -> Task<void> {
        // The condition holds from the start, yet the wait must not end in the Update pass that
        // began it.
        auto until = WaitUntil([] { return true; });
        co_await until;
        out->emplace_back(Time::frameCount(), PhaseName(FrameLoop::Current().CurrentPhase()));
      }(&seen);
    }
  });
  engine::testing::RunFrames(1);
  EXPECT_TRUE(seen.empty());
  engine::testing::RunFrames(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, 2);
  EXPECT_EQ(seen[0].second, "Update");
}

TEST(TaskTest, CompletingTaskResumesItsAwaiterInTheSamePhase) {
  engine::testing::TestLoop loop;
  std::vector<std::string> log;
  // The wait ends in LateUpdate and its final suspend hands control straight to the recorder, so
  // the phase read there is still LateUpdate.
  auto t = RecordPhaseAfter(Yield(Phase::LateUpdate), &log);
  engine::testing::RunFrames(1);
  EXPECT_EQ(log, std::vector<std::string>{"LateUpdate"});
  EXPECT_TRUE(t.IsCompleted());
}

TEST(TaskTest, CancellationEndsEveryKindOfWait) {
  engine::testing::TestLoop loop;
  CancellationTokenSource cts;
  // These lengths are far beyond the two frames run below, so it is the token that ends the waits.
  auto delay = Delay(100000, cts.Token());
  auto until = WaitUntil([] { return false; }, cts.Token());
  auto frames = DelayFrames(1000, cts.Token());
  TaskCompletionSource<int> never;
  // With no permits, WaitAsync has to queue.
  AsyncSemaphore sem(0);
  auto entered = sem.WaitAsync(cts.Token());
  engine::testing::RunFrames(2);
  cts.Cancel();
  for (auto* t : {&delay, &until, &frames, &entered}) {
    EXPECT_TRUE(t->IsCanceled());
    EXPECT_THROW(t->Result(), OperationCanceledException);
  }
  // A cancelled waiter must also leave the queue, not just end its task.
  EXPECT_EQ(sem.WaiterCount(), 0u);
  // An already cancelled token ends a new wait without waiting.
  auto late = Delay(10, cts.Token());
  EXPECT_TRUE(late.IsCanceled());
}

TEST(TaskTest, ConditionThatCancelsItsOwnWaitEndsItOnceAsCancelled) {
  engine::testing::TestLoop loop;
  CancellationTokenSource cts;
  int resumed = 0;
  auto waiter = [](CancellationTokenSource* source, int* count) -> Task<void> {
    // The condition cancels its own wait while being polled and then reports success, so two
    // endings compete for one waiter.
    auto until = WaitUntil([source] {
      source->Cancel();
      return true;
    }, source->Token());
    try {
      co_await until;
    } catch (const OperationCanceledException&) {
    }
    // Placed after the try, so it counts a resumption whichever way the wait ended.
    ++*count;
  }(&cts, &resumed);
  engine::testing::RunFrames(2);
  EXPECT_EQ(resumed, 1);
  EXPECT_TRUE(waiter.IsCompleted());
}

TEST(TaskTest, CancelAfterCancelsOnTheLoopsTime) {
  engine::testing::TestLoop loop;
  CancellationTokenSource cts;
  cts.CancelAfter(0.5);
  auto t = WaitUntil([] { return false; }, cts.Token());
  // 0.4 s is short of the 0.5 s limit; the next step brings the total to 0.6 s, past it.
  engine::testing::AdvanceSeconds(0.4);
  EXPECT_FALSE(t.IsCompleted());
  engine::testing::AdvanceSeconds(0.2);
  EXPECT_TRUE(t.IsCanceled());
}

TEST(TaskTest, LinkedSourceFollowsItsParents) {
  CancellationTokenSource a, b;
  auto linked = CancellationTokenSource::CreateLinkedTokenSource(a.Token(), b.Token());
  EXPECT_FALSE(linked.IsCancellationRequested());
  b.Cancel();
  EXPECT_TRUE(linked.IsCancellationRequested());
  // Cancellation flows from parent to linked source, not back or across to the other parent.
  EXPECT_FALSE(a.IsCancellationRequested());
}

TEST(TaskTest, ForgottenFailureReachesUnobservedOnceAsTheSameObject) {
  engine::testing::TestLoop loop;
  std::vector<const void*> seen;
  std::vector<std::string> messages;
  // Catches by reference because the address is what gets compared; a catch by value would record
  // a copy.
  auto capture = [&](const std::exception_ptr& e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      seen.push_back(&ex);
      messages.emplace_back(ex.what());
    }
  };
  int first = UnobservedExceptions::Subscribe(capture);
  int second = UnobservedExceptions::Subscribe(capture);
  // Subscriptions and log level are global: both are put back below, and the handlers must go
  // before the locals they capture.
  UnobservedExceptions::SetLogLevel(LogLevel::Off);

  TaskCompletionSource<void> gate;
  [](Task<void> g) -> Task<void> {
    co_await g;
    throw InvalidOperationException("late failure");
  }(gate.GetTask()).Forget();
  CancelledWork().Forget();
  // Published inside Forget(), before the gate opens, so the order is early, early, late, late:
  // one pair per failure, first subscriber then second.
  Fail("early failure").Forget();  // already failed when forgotten
  gate.TrySetResult();
  engine::testing::RunFrames(3);

  UnobservedExceptions::Unsubscribe(first);
  UnobservedExceptions::Unsubscribe(second);
  UnobservedExceptions::SetLogLevel(LogLevel::Error);
  // Two failures, each seen by both subscribers as one object; the cancellation never.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[2], seen[3]);
  // The two are told apart by their text: the first may be freed, and its address
  // reused, before the second exists.
  EXPECT_NE(messages[0], messages[2]);
}

TEST(TaskTest, CompletionSourceTakesTheFirstOutcome) {
  TaskCompletionSource<int> tcs;
  EXPECT_TRUE(tcs.TrySetResult(1));
  // Later outcomes return false and leave the stored 1 untouched.
  EXPECT_FALSE(tcs.TrySetResult(2));
  EXPECT_FALSE(tcs.TrySetCanceled());
  EXPECT_EQ(tcs.GetTask().Result(), 1);
}

TEST(TaskTest, SharedTaskIsAwaitedByMany) {
  engine::testing::TestLoop loop;
  TaskCompletionSource<std::string> tcs;
  auto shared = tcs.GetTask().Share();
  std::vector<std::string> got;
  auto waiter = [](SharedTask<std::string> s, std::vector<std::string>* out) -> Task<void> {
    // Each awaiter receives a copy; moving the value out would leave the second waiter without it.
    out->push_back(co_await s);
  };
  auto a = waiter(shared, &got);
  auto b = waiter(shared, &got);
  tcs.TrySetResult("ready");
  EXPECT_EQ(got, (std::vector<std::string>{"ready", "ready"}));
}

TEST(TaskTest, SecondAwaiterOfAPlainTaskIsRefused) {
  engine::testing::TestLoop loop;
  TaskCompletionSource<void> tcs;
  auto t = tcs.GetTask();
  auto first = [](Task<void> x) -> Task<void> { co_await x; }(t);
  // Both copies of t share one state, already marked as awaited. The refusal is thrown inside this
  // coroutine, so it faults the second task at once and leaves the first one's continuation in
  // place.
  auto second = [](Task<void> x) -> Task<void> { co_await x; }(t);
  EXPECT_THROW(second.Result(), InvalidOperationException);
  tcs.TrySetResult();
  EXPECT_TRUE(first.IsCompleted());
}

TEST(TaskTest, WhenAllWaitsForEveryTaskAndWhenAnyForTheFirst) {
  engine::testing::TestLoop loop;
  TaskCompletionSource<int> a, b;
  auto all = WhenAll(std::vector<Task<int>>{a.GetTask(), b.GetTask()});
  TaskCompletionSource<int> c, d;
  auto any = WhenAny(std::vector<Task<int>>{c.GetTask(), d.GetTask()});
  // b ends before a, yet the results keep the order of the list: {1, 2}.
  b.TrySetResult(2);
  d.TrySetResult(4);
  EXPECT_FALSE(all.IsCompleted());
  // The result is the index of the task that ended, 1 for d, not its value 4.
  EXPECT_EQ(any.Result(), 1u);
  a.TrySetResult(1);
  EXPECT_EQ(all.Result(), (std::vector<int>{1, 2}));
}

TEST(TaskTest, WhenAllRethrowsAfterAllHaveEnded) {
  engine::testing::TestLoop loop;
  TaskCompletionSource<void> slow;
  // Fail has already faulted here, but the failure is held back until slow ends too.
  auto all = WhenAll(Fail("first"), slow.GetTask());
  EXPECT_FALSE(all.IsCompleted());
  slow.TrySetResult();
  EXPECT_THROW(all.Result(), InvalidOperationException);
}

TEST(TaskTest, SemaphoreAdmitsWaitersFirstInFirstOut) {
  engine::testing::TestLoop loop;
  // The single permit goes to worker 1 during its call; workers 2 and 3 queue. No worker releases,
  // so each Release() below admits one more, without a frame being run.
  AsyncSemaphore sem(1);
  std::vector<int> order;
  auto worker = [](AsyncSemaphore* s, int id, std::vector<int>* out) -> Task<void> {
    auto entered = s->WaitAsync();
    co_await entered;
    out->push_back(id);
  };
  auto w1 = worker(&sem, 1, &order);
  auto w2 = worker(&sem, 2, &order);
  auto w3 = worker(&sem, 3, &order);
  EXPECT_EQ(order, std::vector<int>{1});
  sem.Release();
  sem.Release();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(TaskTest, ThreadPoolWorkCompletesOnTheMainThread) {
  engine::testing::TestLoop loop;
  auto mainId = std::this_thread::get_id();
  std::thread::id workerId;
  // workerId is written off the main thread through a reference, so it must outlive the work and
  // be read only after the task has ended.
  auto t = RunOnThreadPool([&workerId] {
    workerId = std::this_thread::get_id();
    return 7;
  });
  std::thread::id resumedOn;
  auto after = [](Task<int> inner, std::thread::id* where) -> Task<int> {
    int v = co_await inner;
    *where = std::this_thread::get_id();
    co_return v;
  }(std::move(t), &resumedOn);
  // An ASSERT, because Result() throws on a task that is still pending.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return after.IsCompleted(); }));
  EXPECT_EQ(after.Result(), 7);
  EXPECT_TRUE(workerId != mainId);
  EXPECT_TRUE(resumedOn == mainId);
}


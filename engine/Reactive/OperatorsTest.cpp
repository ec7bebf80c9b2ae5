/*
 * Feeds operator chains by hand and compares what the subscribers recorded, in order, with exact
 * expected lists. Values come from subjects and properties, or from timers that tick with the
 * frame loop. Tests that depend on time create a TestLoop before they subscribe and then step it
 * explicitly with RunFrames or AdvanceSeconds. HasObservers checks on the source show that an
 * operator which is finished or cancelled has also let go of its upstream. The ToTask tests at the
 * end carry the same streams over into tasks and coroutines.
 */
#include "engine/Core/Testing.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

TEST(OperatorsTest, FiltersMapsSkipsAndTakesInAChain) {
  Subject<int> subject;
  std::vector<std::string> log;
  subject.AsObservable()
      .Where([](int v) { return v % 2 == 0; })
      .Select([](int v) { return "#" + std::to_string(v); })
      .Skip(1)
      .Take(2)
      .Subscribe([&](const std::string& s) { log.push_back(s); }, [&] { log.push_back("end"); });
  // Of 1 to 10 the even values become "#2", "#4", "#6" and so on; Skip drops "#2" and Take lets
  // the next two through. The subject is never completed here, so the "end" in the log can only
  // come from Take, and the later 8 and 10 leave no trace.
  for (int v = 1; v <= 10; ++v) subject.OnNext(v);
  EXPECT_EQ(log, (std::vector<std::string>{"#4", "#6", "end"}));
  EXPECT_FALSE(subject.HasObservers());  // Take ended its upstream subscription
}

TEST(OperatorsTest, FirstTakesOneValueOrFailsOnAnEmptyEnd) {
  BehaviorSubject<int> current(7);
  std::vector<int> seen;
  current.First().Subscribe([&](int v) { seen.push_back(v); });
  current.OnNext(8);
  EXPECT_EQ(seen, (std::vector<int>{7}));
  EXPECT_FALSE(current.HasObservers());  // ended even though the value came inside Subscribe

  Subject<int> subject;
  std::exception_ptr error;
  // The predicate rejects 1, so the completion finds no match and arrives as an error instead of
  // an end. The list still holds the 7 from the first half, which is why {7} is expected below and
  // not an empty list.
  subject.First([](int v) { return v > 1; })
      .Subscribe([&](int v) { seen.push_back(v); }, [&](std::exception_ptr e) { error = e; });
  subject.OnNext(1);
  subject.OnCompleted();
  EXPECT_EQ(seen, (std::vector<int>{7}));
  EXPECT_THROW(std::rethrow_exception(error), InvalidOperationException);
}

TEST(OperatorsTest, DistinctUntilChangedAndPairwise) {
  Subject<int> subject;
  std::vector<int> distinct;
  std::vector<std::pair<int, int>> pairs;
  subject.DistinctUntilChanged().Subscribe([&](int v) { distinct.push_back(v); });
  subject.Pairwise().Subscribe([&](const ValuePair<int>& p) { pairs.emplace_back(p.previous, p.current); });
  // The second 1 in the distinct list shows that a value is compared with its direct predecessor,
  // not with everything seen before. Pairwise has nothing to pair the first value with, so six
  // inputs give five pairs, equal neighbours included.
  for (int v : {1, 1, 2, 2, 1, 4}) subject.OnNext(v);
  EXPECT_EQ(distinct, (std::vector<int>{1, 2, 1, 4}));
  EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 4}}));
}

TEST(OperatorsTest, MergeCompletesWhenAllSourcesHave) {
  Subject<int> a, b;
  std::vector<int> seen;
  bool ended = false;
  // The end of one source must not close the merged stream: b still delivers 3 after a has
  // completed.
  Observables::Merge(a, b).Subscribe([&](int v) { seen.push_back(v); }, [&] { ended = true; });
  a.OnNext(1);
  b.OnNext(2);
  a.OnCompleted();
  EXPECT_FALSE(ended);
  b.OnNext(3);
  b.OnCompleted();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(ended);
}

TEST(OperatorsTest, CombineLatestWaitsForBothThenCombinesEachChange) {
  Subject<int> a;
  // The property replays "x" on subscription, so the first value of a is enough to produce "x1".
  // After that a change on either side is combined with the latest value of the other: "y" meets
  // the old 1, then 2 meets "y".
  ReactiveProperty<std::string> b("x");
  std::vector<std::string> seen;
  a.CombineLatest(b, [](int n, const std::string& s) {
     return s + std::to_string(n);
   }).Subscribe([&](const std::string& s) { seen.push_back(s); });
  a.OnNext(1);
  b.SetValue("y");
  a.OnNext(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"x1", "y1", "y2"}));

  bool ended = false;
  // Unlike Merge, this ends while d is still open, because c completed without ever sending a
  // value.
  Subject<int> c, d;
  Observables::CombineLatest(c.AsObservable(), d.AsObservable(), [](int x, int y) {
    return x + y;
  }).Subscribe([](int) {}, [&] { ended = true; });
  c.OnCompleted();  // nothing can ever be combined
  EXPECT_TRUE(ended);
}

// Time operators on a stepped loop of quarter-second frames (exact in binary).
// Inputs are published in the Update of their frame, before the operators' own polls;
// the log holds (frame, value) and (frame, -1) for the end.
TEST(OperatorsTest, TimeOperatorsOnTheFrameLoop) {
  using Log = std::vector<std::pair<int, int>>;
  // One row of the table: make builds the operator under test around the input stream, and sources
  // such as Timer ignore that argument.
  struct Case {
    const char* name;
    std::function<Observable<int>(Observable<int>)> make;
    std::vector<std::pair<int, int>> inputs;  // (frame, value); value -1 completes the input
    Log expected;
  };
  auto asInt = [](Observable<int64_t> o) { return o.Select([](int64_t v) { return static_cast<int>(v); }); };
  // Frame numbers follow from the step of 0.25 s, so 0.5 s is two frames. Delay moves a value from
  // frame 1 to frame 3. Throttle restarts its wait with each value: 1 at frame 1 is displaced by 2
  // at frame 2, which comes out at frame 4.
  const std::vector<Case> cases = {
      {"ThrottleFirst passes one, then drops for the interval",
       [](Observable<int> in) { return in.ThrottleFirst(0.5); },
       {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}},
       {{1, 1}, {3, 3}, {5, 5}}},
      {"Throttle passes the last of a burst after a quiet interval",
       [](Observable<int> in) { return in.Throttle(0.5); },
       {{1, 1}, {2, 2}, {5, 3}},
       {{4, 2}, {7, 3}}},
      {"Throttle sends the pending value before the end",
       [](Observable<int> in) { return in.Throttle(0.5); },
       {{1, 1}, {2, -1}},
       {{2, 1}, {2, -1}}},
      {"Delay shifts values and the end",
       [](Observable<int> in) { return in.Delay(0.5); },
       {{1, 1}, {2, 2}, {2, -1}},
       {{3, 1}, {4, 2}, {4, -1}}},
      {"Delay of zero still waits for the next frame",
       [](Observable<int> in) { return in.Delay(0); },
       {{1, 1}},
       {{2, 1}}},
      {"Timer fires once at its due time, then ends",
       [asInt](Observable<int>) { return asInt(Observables::Timer(1.0)); },
       {},
       {{4, 0}, {4, -1}}},
      {"Timer with a period ticks after its due time",
       [asInt](Observable<int>) { return asInt(Observables::Timer(0.5, 0.25)); },
       {},
       {{2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}}},
      {"Interval ticks every period from one period on",
       [asInt](Observable<int>) { return asInt(Observables::Interval(0.5)); },
       {},
       {{2, 0}, {4, 1}, {6, 2}, {8, 3}}},
      {"EveryUpdate ticks every frame from the next",
       [asInt](Observable<int>) { return asInt(Observables::EveryUpdate()); },
       {},
       {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh loop per case restarts the frame count; the expected tables rely on the first frame
    // run being number 1.
    engine::testing::TestLoop loop(0.25);
    Subject<int> input;
    Log log;
    auto frame = [] { return static_cast<int>(Time::frameCount()); };
    auto handler = loop.Loop().AddHandler(Phase::Update, [&] {
      // Entries of the same frame are played in list order, so {2, 2} followed by {2, -1} sends
      // the value and then completes the input.
      for (auto [f, v] : c.inputs) {
        if (f != frame()) continue;
        if (v < 0) {
          input.OnCompleted();
        } else {
          input.OnNext(v);
        }
      }
    });
    Disposable sub =
        c.make(input.AsObservable())
            .Subscribe([&](int v) { log.emplace_back(frame(), v); }, [&] { log.emplace_back(frame(), -1); });
    // Eight frames reach the last expected entry of the endless sources, such as {8, 7} for
    // EveryUpdate.
    engine::testing::RunFrames(8);
    EXPECT_EQ(log, c.expected);
    // Interval, EveryUpdate and the periodic Timer do not end by themselves, so the subscription
    // is disposed here. The handler holds references to locals of this iteration and is removed
    // while they and the loop still exist.
    sub.Dispose();
    loop.Loop().RemoveHandler(handler);
  }
}

TEST(OperatorsTest, DisposedTimeOperatorsNeverFire) {
  const std::vector<std::function<Observable<int>(Observable<int>)>> makers = {
      [](Observable<int> in) { return in.Delay(0.1); },
      [](Observable<int> in) { return in.Throttle(0.1); },
      [](Observable<int>) { return Observables::Interval(0.1).Select([](int64_t v) { return static_cast<int>(v); }); },
      [](Observable<int>) { return Observables::EveryUpdate().Select([](int64_t v) { return static_cast<int>(v); }); },
  };
  for (size_t i = 0; i < makers.size(); ++i) {
    SCOPED_TRACE(i);
    engine::testing::TestLoop loop;
    Subject<int> input;
    int fired = 0;
    Disposable sub = makers[i](input.AsObservable()).Subscribe([&](int) { ++fired; });
    // Gives Delay and Throttle a pending value, so that Dispose has something to discard; the two
    // timer sources ignore it. The second that follows is ten times the 0.1 s interval.
    input.OnNext(1);
    sub.Dispose();
    engine::testing::AdvanceSeconds(1);
    EXPECT_EQ(fired, 0);
  }
}

TEST(OperatorsTest, DisposingInsideATickStopsAPeriodicTimer) {
  engine::testing::TestLoop loop;
  std::vector<std::string> log;
  // Declared before the subscription is made because the callback captures it by reference and
  // disposes it from inside a tick.
  Disposable sub;
  // The callback uses its own captures after disposing itself, so they must outlive the call.
  sub = Observables::EveryUpdate()
            .Select([](int64_t v) { return static_cast<int>(v); })
            .Subscribe([&, label = std::string("tick")](int) {
              // The first tick finds an empty log. The second finds one entry, disposes and still
              // adds its own, which gives two entries; without the disposal five frames would give
              // five.
              if (log.size() == 1) sub.Dispose();
              log.push_back(label);
            });
  engine::testing::RunFrames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"tick", "tick"}));
}

TEST(OperatorsTest, ToTaskCompletesWithTheFirstValue) {
  engine::testing::TestLoop loop;
  Subject<int> subject;
  // The filter holds back 1, so the task stays open until 2 arrives. It then drops its
  // subscription, and the 3 cannot change the result.
  Task<int> task = subject.Where([](int v) { return v > 1; }).ToTask();
  subject.OnNext(1);
  EXPECT_FALSE(task.IsCompleted());
  subject.OnNext(2);
  subject.OnNext(3);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), 2);
  EXPECT_FALSE(subject.HasObservers());

  ReactiveProperty<std::string> prop("now");
  EXPECT_EQ(prop.ToTask().Result(), "now");  // a replayed value completes it at once
}

TEST(OperatorsTest, ToTaskEndsWithCancellationOrAnEmptyEnd) {
  engine::testing::TestLoop loop;
  Subject<int> subject;
  CancellationTokenSource cts;
  // Cancelling the token must both cancel the task and release the subject, even though no value
  // or end ever came.
  Task<int> canceled = subject.ToTask(cts.Token());
  cts.Cancel();
  EXPECT_TRUE(canceled.IsCanceled());
  EXPECT_FALSE(subject.HasObservers());
  EXPECT_TRUE(subject.ToTask(cts.Token()).IsCanceled());  // already cancelled

  // The subject is still usable, since the cancellation above ended only that subscription.
  // Completing without a value faults the task with the same exception type that First reports.
  Task<int> empty = subject.ToTask();
  subject.OnCompleted();
  ASSERT_TRUE(empty.IsFaulted());
  EXPECT_THROW(empty.Result(), InvalidOperationException);
}

TEST(OperatorsTest, ToTaskResumesAnAwaitingTask) {
  engine::testing::TestLoop loop;
  Subject<std::string> subject;
  // The lambda captures nothing and takes the stream by value, so the coroutine does not depend on
  // the temporary lambda object, which is gone after this statement.
  auto waiter = [](Observable<std::string> stream) -> Task<std::string> {
    auto next = stream.ToTask();
    std::string got = co_await next;
    co_return got + "!";
  }(subject.AsObservable());
  // A plain subject does not replay, so this value is caught only because the coroutine already
  // ran up to its co_await during the call above. It also resumes within OnNext: the task is
  // complete without a frame being run.
  subject.OnNext("hi");
  ASSERT_TRUE(waiter.IsCompleted());
  EXPECT_EQ(waiter.Result(), "hi!");
}

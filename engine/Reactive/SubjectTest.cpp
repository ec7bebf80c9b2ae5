/*
 * Subscribes lambdas that append to a local log or bump a counter, publishes by hand, then
 * compares what was heard. Publishing runs the observers before it returns, so each expectation
 * can follow the publish directly. Many tests drop the Disposable that Subscribe returns; this
 * does not end the subscription, and a handle is kept only where the test disposes or inspects it.
 */
#include "engine/Reactive/Subject.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

TEST(SubjectTest, DeliversOnlyToCurrentSubscribers) {
  Subject<int> subject;
  std::vector<int> early, late;
  subject.OnNext(1);
  subject.Subscribe([&](int v) { early.push_back(v); });
  subject.OnNext(2);
  // Subscribed after 2 and disposed before 4, so 3 is the one value this observer can hear.
  Disposable lateSub = subject.Subscribe([&](int v) { late.push_back(v); });
  subject.OnNext(3);
  lateSub.Dispose();
  subject.OnNext(4);
  EXPECT_EQ(early, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(late, (std::vector<int>{3}));
}

TEST(SubjectTest, ObserverExceptionPropagatesToThePublisher) {
  Subject<int> subject;
  std::vector<std::string> log;
  subject.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
  subject.Subscribe([&](int v) {
    if (v == 1) throw std::runtime_error("observer failed");
    log.push_back("b" + std::to_string(v));
  });
  subject.Subscribe([&](int v) { log.push_back("c" + std::to_string(v)); });

  // The exception leaves the delivery loop at the second observer, so "c1" is never logged. No
  // subscription is lost by it: the next publish reaches all three.
  EXPECT_THROW(subject.OnNext(1), std::runtime_error);
  // The publish stopped at the failing observer; the subject keeps working.
  subject.OnNext(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b2", "c2"}));
}

TEST(SubjectTest, PublishedFailureWithoutHandlerReachesThePublisher) {
  Subject<int> subject;
  // Only a value callback is given, so the published error has no handler here and comes back out
  // of OnError.
  subject.Subscribe([](int) {});
  EXPECT_THROW(subject.OnError(std::make_exception_ptr(InvalidOperationException("boom"))), InvalidOperationException);
}

// Subscriptions changed by an observer while a value is being published.
TEST(SubjectTest, DisposeAndSubscribeDuringPublishAreSafe) {
  Subject<int> subject;
  std::vector<std::string> log;
  // Declared ahead of the lambdas, which capture them by reference and use them while a publish
  // runs.
  Disposable self, victim, added;
  self = subject.Subscribe([&](int v) {
    log.push_back("self" + std::to_string(v));
    self.Dispose();    // ends itself from inside its own callback
    victim.Dispose();  // ends a later subscriber before it is reached
    // A default-constructed Disposable counts as disposed, so the first run passes this guard and
    // subscribes.
    if (!added.IsDisposed()) return;
    added = subject.Subscribe([&](int w) { log.push_back("added" + std::to_string(w)); });
  });
  victim = subject.Subscribe([&](int v) { log.push_back("victim" + std::to_string(v)); });
  subject.Subscribe([&](int v) { log.push_back("last" + std::to_string(v)); });

  subject.OnNext(1);
  subject.OnNext(2);
  // The subscriber added during the first publish hears only the next one.
  EXPECT_EQ(log, (std::vector<std::string>{"self1", "last1", "last2", "added2"}));
}

TEST(SubjectTest, DisposedSubscriptionLetsGoOfItsCallback) {
  Subject<int> subject;
  auto owner = std::make_shared<int>(0);
  Disposable sub;
  // The handle is captured by reference because it is assigned only after Subscribe returns. The
  // owner is captured by value, so the stored callback holds the second reference counted below.
  sub = subject.Subscribe([&sub, owner](int) { sub.Dispose(); });
  EXPECT_EQ(owner.use_count(), 2);
  subject.OnNext(1);  // disposed while its callback runs: released once the publish ends
  EXPECT_EQ(owner.use_count(), 1);
  EXPECT_FALSE(subject.HasObservers());
}

TEST(SubjectTest, CompletionEndsSubscriptionsAndReachesLateSubscribers) {
  Subject<int> subject;
  std::vector<std::string> log;
  Disposable sub = subject.Subscribe([&](int v) { log.push_back(std::to_string(v)); }, [&] { log.push_back("end"); });
  subject.OnNext(1);
  subject.OnCompleted();
  subject.OnNext(2);
  subject.Subscribe([&](int v) { log.push_back(std::to_string(v)); }, [&] { log.push_back("late end"); });
  EXPECT_EQ(log, (std::vector<std::string>{"1", "end", "late end"}));
  // Completion detaches every subscriber on its way out, so the handle reads as disposed without a
  // Dispose call.
  EXPECT_TRUE(sub.IsDisposed());
}

TEST(SubjectTest, UnitSubjectPublishesWithoutArgument) {
  Subject<Unit> clicks;
  int count = 0;
  clicks.Subscribe([&](Unit) { ++count; });
  clicks.OnNext();
  clicks.OnNext();
  EXPECT_EQ(count, 2);
}

TEST(SubjectTest, BehaviorSubjectHandsItsLatestValueToNewcomers) {
  BehaviorSubject<std::string> subject("first");
  std::vector<std::string> seen;
  subject.OnNext("second");
  subject.Subscribe([&](const std::string& v) { seen.push_back(v); });
  subject.OnNext("third");
  EXPECT_EQ(seen, (std::vector<std::string>{"second", "third"}));
  EXPECT_EQ(subject.Value(), "third");

  // Through the Subject interface the value is kept as well.
  Subject<std::string>& plain = subject;
  // The core's OnNext is virtual, so a publish through the base reference still stores the value
  // before delivering it.
  plain.OnNext("fourth");
  EXPECT_EQ(subject.Value(), "fourth");
}

TEST(SubjectTest, ReplayThatThrowsEndsTheNewSubscription) {
  BehaviorSubject<int> subject(1);
  int calls = 0;
  // The replay of 1 runs inside Subscribe, so the exception surfaces there and the new node is
  // disposed first. The later publish of 2 therefore neither throws nor raises the count.
  EXPECT_THROW(subject.Subscribe([&](int) {
    ++calls;
    throw std::runtime_error("no");
  }),
               std::runtime_error);
  subject.OnNext(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(subject.HasObservers());
}

TEST(SubjectTest, ReplaySubjectReplaysItsBufferThenTheEnd) {
  // With room for two, the buffer holds 2 and 3 after the loop. Publishing 4 pushes out 2, which
  // is why the subscriber arriving after completion gets 3 and 4.
  ReplaySubject<int> subject(2);
  for (int v : {1, 2, 3}) subject.OnNext(v);
  std::vector<int> seen;
  subject.Subscribe([&](int v) { seen.push_back(v); });
  subject.OnNext(4);
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4}));

  subject.OnCompleted();
  std::vector<int> late;
  bool ended = false;
  subject.Subscribe([&](int v) { late.push_back(v); }, [&] { ended = true; });
  EXPECT_EQ(late, (std::vector<int>{3, 4}));
  EXPECT_TRUE(ended);
}

/*
 * Exercises the subject directly, then the service that feeds it from the keyboard. The subject
 * tests subscribe recorders that append their name to a shared list, send presses with OnNext and
 * compare the list, so both the receiver and the order of presses are checked. The service tests
 * press Escape through the input state and run frames, because the service notices a key only
 * during a frame update.
 */
#include "View/Input/AndroidBackKeyService.h"
#include "View/Input/AndroidBackKeySubject.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using hv::AndroidBackKeySubject;

class AndroidBackKeySubjectTest : public ::testing::Test {
 protected:
  // The name is captured by value, while the list is reached through the fixture, which must
  // outlive the returned action's calls.
  std::function<void(engine::Unit)> Record(std::string name) {
    return [this, name](engine::Unit) { heard.push_back(name); };
  }
  AndroidBackKeySubject subject;
  std::vector<std::string> heard;
};

TEST_F(AndroidBackKeySubjectTest, PressReachesOnlyTheHighestPriorityUntilItUnsubscribes) {
  auto low = subject.Subscribe(Record("scene"), 0);
  auto high = subject.Subscribe(Record("dialog"), 5);
  // Subscribed last but sorted between the others: 0, 3, 5. This tells priority apart from mere
  // recency.
  auto middle = subject.Subscribe(Record("lower dialog"), 3);
  subject.OnNext();
  EXPECT_EQ(heard, (std::vector<std::string>{"dialog"}));

  high.Dispose();
  middle.Dispose();
  subject.OnNext();
  EXPECT_EQ(heard, (std::vector<std::string>{"dialog", "scene"}));
}

TEST_F(AndroidBackKeySubjectTest, AmongEqualPrioritiesTheLatestSubscriberReceives) {
  auto first = subject.Subscribe(Record("first"), 0);
  auto second = subject.Subscribe(Record("second"), 0);
  // The newest entry, yet -1 sorts it to the front, so it gets neither press.
  auto lower = subject.Subscribe(Record("lower"), -1);
  subject.OnNext();
  second.Dispose();
  subject.OnNext();
  EXPECT_EQ(heard, (std::vector<std::string>{"second", "first"}));
}

TEST_F(AndroidBackKeySubjectTest, ChangesMadeInsideTheActionApplyFromTheNextPress) {
  engine::Disposable added;
  engine::Disposable self;
  // The action captures both handles by reference; self is assigned before the first press, so the
  // action can dispose its own subscription.
  self = subject.Subscribe(
      [&](engine::Unit) {
        heard.push_back("top");
        // Priority 10 beats everyone, but this press has already chosen its receiver, so "added"
        // is first heard on the second press.
        added = subject.Subscribe(Record("added"), 10);
        self.Dispose();
      },
      5);
  auto below = subject.Subscribe(Record("below"), 0);
  subject.OnNext();
  EXPECT_EQ(heard, (std::vector<std::string>{"top"}));
  subject.OnNext();
  EXPECT_EQ(heard, (std::vector<std::string>{"top", "added"}));
  added.Dispose();
  subject.OnNext();
  EXPECT_EQ(heard, (std::vector<std::string>{"top", "added", "below"}));
}

TEST_F(AndroidBackKeySubjectTest, PressWithoutSubscribersAndRepeatedDisposalsDoNothing) {
  subject.OnNext();
  auto sub = subject.Subscribe(Record("a"), 0);
  sub.Dispose();
  sub.Dispose();
  subject.OnNext();
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(subject.SubscriberCount(), 0u);
}

TEST_F(AndroidBackKeySubjectTest, StoppedSubjectDropsSubscribersAndAcceptsNoNewOnes) {
  auto before = subject.Subscribe(Record("before"), 0);
  subject.OnCompleted();
  subject.OnNext();
  auto after = subject.Subscribe(Record("after"), 0);
  // The handle returned after the stop is the empty one, which counts as disposed from the start.
  EXPECT_TRUE(after.IsDisposed());
  subject.OnNext();
  // The list is already gone, so this handle finds nothing to remove and must still dispose
  // without error.
  before.Dispose();
  after.Dispose();
  subject.OnCompleted();
  EXPECT_TRUE(heard.empty());

  // A fresh subject is needed because the fixture's one is already stopped, which would hide what
  // OnError does.
  AndroidBackKeySubject failed;
  auto sub = failed.Subscribe(Record("failed"), 0);
  failed.OnError(std::make_exception_ptr(std::runtime_error("x")));
  failed.OnNext();
  sub.Dispose();
  EXPECT_TRUE(heard.empty());
}

TEST_F(AndroidBackKeySubjectTest, InvalidArgumentsAndDisposedSubjectAreErrors) {
  // Null arguments are refused while the subject is still usable, which separates this error from
  // the disposed one below.
  EXPECT_THROW(subject.Subscribe(nullptr, 0), engine::ArgumentNullException);
  EXPECT_THROW(subject.OnError(nullptr), engine::ArgumentNullException);
  auto sub = subject.Subscribe(Record("a"), 0);
  subject.Dispose();
  subject.Dispose();
  EXPECT_THROW(subject.Subscribe(Record("b"), 0), engine::InvalidOperationException);
  EXPECT_THROW(subject.OnNext(), engine::InvalidOperationException);
  EXPECT_THROW(subject.OnCompleted(), engine::InvalidOperationException);
  EXPECT_THROW(subject.OnError(std::make_exception_ptr(std::runtime_error("x"))), engine::InvalidOperationException);
  // Only the subject's own calls throw after its disposal; ending an older subscription stays
  // allowed.
  EXPECT_NO_THROW(sub.Dispose());
  EXPECT_TRUE(heard.empty());
}

TEST_F(AndroidBackKeySubjectTest, SubscriptionOutlivingItsSubjectDisposesSafely) {
  engine::Disposable sub;
  {
    AndroidBackKeySubject shortLived;
    // The subject dies at the end of this block, leaving the handle with an expired weak pointer
    // to its state.
    sub = shortLived.Subscribe(Record("a"), 0);
  }
  EXPECT_NO_THROW(sub.Dispose());
}

class AndroidBackKeyServiceTest : public ::testing::Test {
 protected:
  // The service's watch runs on the loop that is current when the service is made, so the loop is
  // declared, and therefore built, first.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
};

TEST_F(AndroidBackKeyServiceTest, EachEscapePressIsDeliveredOnceToTheTopSubscriber) {
  auto* service = hv::ServiceLocator::Get<hv::AndroidBackKeyService>();
  int scene = 0;
  int dialog = 0;
  auto s = service->OnAndroidBackKeyDownAsObservable().Subscribe([&](engine::Unit) { ++scene; }, 0);
  auto d = service->OnAndroidBackKeyDown().Subscribe([&](engine::Unit) { ++dialog; }, 1);
  // Frames without a key press must deliver nothing.
  engine::testing::RunFrames(2);
  EXPECT_EQ(dialog + scene, 0);

  engine::Input::State().PressKey(engine::Key::Escape);
  engine::testing::RunFrames(3);  // held down: one press
  engine::Input::State().ReleaseKey(engine::Key::Escape);
  engine::testing::RunFrames(1);
  EXPECT_EQ(dialog, 1);
  EXPECT_EQ(scene, 0);

  d.Dispose();
  // With the dialog's subscription gone, the same key now reaches the scene.
  engine::Input::State().TapKey(engine::Key::Escape);
  engine::testing::RunFrames(2);
  EXPECT_EQ(scene, 1);
  s.Dispose();
}

TEST_F(AndroidBackKeyServiceTest, FailingReceiverDoesNotEndTheWatch) {
  auto* service = hv::ServiceLocator::Get<hv::AndroidBackKeyService>();
  int presses = 0;
  auto sub = service->OnAndroidBackKeyDown().Subscribe(
      [&](engine::Unit) {
        ++presses;
        throw std::runtime_error("receiver failed");
      },
      0);
  // The second tap is the real check: it is counted only if the watch survived the first
  // exception. Frames run between taps so that each is seen as a press of its own.
  for (int i = 0; i < 2; ++i) {
    engine::Input::State().TapKey(engine::Key::Escape);
    engine::testing::RunFrames(2);
  }
  EXPECT_EQ(presses, 2);
  sub.Dispose();
}

}  // namespace

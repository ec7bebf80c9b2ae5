/*
 * Pins down the listener list's behaviour when it changes during a call: order, removal, release
 * of captures, destruction of the event and copying. The first tests use the event alone; the
 * later ones add scene objects, whose cloning and destruction must carry over to the listeners.
 * Reference counts of shared pointers show when captures are really released.
 */
#include "engine/Reactive/Callbacks.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Owner : Behaviour {};

}  // namespace

TEST(CallbacksTest, RunsInOrderAndSeesTheListAsItWasMinusThoseRemovedMeanwhile) {
  Callbacks<int> event;
  std::vector<std::string> log;
  // Declared before the listeners so that the second one can capture both handles by reference and
  // dispose them while it runs.
  Disposable third;
  Disposable self;
  event.AddListener([&](int v) {
    log.push_back("first " + std::to_string(v));
    // Added during the call: heard from the next call on.
    if (v == 1) event.AddListener([&](int w) { log.push_back("late " + std::to_string(w)); });
  });
  self = event.AddListener([&, name = std::string("second")](int v) {
    self.Dispose();  // ends itself; its captures must outlive this call
    third.Dispose();
    log.push_back(name + " " + std::to_string(v));
  });
  third = event.AddListener([&](int v) { log.push_back("third " + std::to_string(v)); });

  event.Invoke(1);
  event.Invoke(2);
  // In the first call the third listener is in the snapshot but already marked removed, so it is
  // skipped. The late one joins after the snapshot was taken and is first heard with 2.
  EXPECT_EQ(log, (std::vector<std::string>{"first 1", "second 1", "first 2", "late 2"}));
  // The first listener and the late one remain; the second call adds no other, because v is 2.
  EXPECT_EQ(event.ListenerCount(), 2u);
  EXPECT_TRUE(self.IsDisposed());
  EXPECT_TRUE(third.IsDisposed());
}

TEST(CallbacksTest, DisposingReleasesCapturesAtOnceOrWhenTheRunningCallEnds) {
  Callbacks<> event;
  auto outside = std::make_shared<int>(0);
  auto inside = std::make_shared<int>(0);
  Disposable fromOutside = event.AddListener([outside] {});
  Disposable fromInside;
  fromInside = event.AddListener([&, inside] {
    fromInside.Dispose();
    // One count is the local variable, the other the capture, which waits in the released list
    // until the call ends.
    EXPECT_EQ(inside.use_count(), 2);  // still held: this listener is running
  });
  fromOutside.Dispose();
  EXPECT_EQ(outside.use_count(), 1);  // the handle may live on without pinning captures

  event.Invoke();
  EXPECT_EQ(inside.use_count(), 1);

  // A listener that throws leaves the event as it was: a later removal releases at once.
  auto again = std::make_shared<int>(0);
  Disposable thrower = event.AddListener([] { throw std::runtime_error("listener failed"); });
  Disposable other = event.AddListener([again] {});
  // The running-call depth must drop during unwinding too. If it stayed above zero, disposing the
  // next listener would only park its capture and the count below would be 2.
  EXPECT_THROW(event.Invoke(), std::runtime_error);
  other.Dispose();
  EXPECT_EQ(again.use_count(), 1);
  thrower.Dispose();
  EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(CallbacksTest, TheEventGoingEndsItsListenersAndLateDisposalIsSafe) {
  auto event = std::make_unique<Callbacks<>>();
  auto capture = std::make_shared<int>(0);
  std::vector<std::string> log;
  Disposable kept = event->AddListener([capture] {});
  event->AddListener([&] {
    log.push_back("destroys");
    // Invoke holds its own reference to the list, so the loop can finish after the event is gone;
    // the remaining entries are marked removed and skipped.
    event.reset();
  });
  event->AddListener([&] { log.push_back("after"); });

  event->Invoke();
  EXPECT_EQ(log, std::vector<std::string>{"destroys"});  // no one runs after its owner went
  EXPECT_EQ(event, nullptr);
  // The kept handle still owns its entry, but the entry's function was emptied when the call
  // ended, so only the local pointer counts.
  EXPECT_EQ(capture.use_count(), 1);
  EXPECT_TRUE(kept.IsDisposed());
  kept.Dispose();  // the list is gone: nothing to touch

  auto second = std::make_unique<Callbacks<>>();
  Disposable orphan = second->AddListener([] {});
  // Destroying the event already marks the entry removed, so the Dispose that follows returns at
  // once.
  second.reset();
  orphan.Dispose();
  EXPECT_TRUE(orphan.IsDisposed());

  Callbacks<> cleared;
  Disposable a = cleared.AddListener([&] {
    log.push_back("clears");
    cleared.RemoveAllListeners();
  });
  cleared.AddListener([&] { log.push_back("cleared away"); });
  cleared.Invoke();
  EXPECT_EQ(log.back(), "clears");
  EXPECT_EQ(cleared.ListenerCount(), 0u);
  EXPECT_TRUE(a.IsDisposed());
}

TEST(CallbacksTest, ACopyStartsWithoutListeners) {
  Callbacks<int> original;
  int heard = 0;
  original.AddListener([&](int v) { heard += v; });
  Callbacks<int> copy = original;
  EXPECT_EQ(copy.ListenerCount(), 0u);
  copy.Invoke(10);
  copy = original;  // assignment keeps the listeners each already had
  copy.Invoke(100);
  original.Invoke(1);
  // The 10 and the 100 went to a copy without listeners; only the 1 reached the original.
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(original.ListenerCount(), 1u);

  engine::testing::TestLoop loop;
  auto* object = SceneObject::Create<RectTransform>("Button");
  auto* button = object->AddComponent<Button>();
  button->onClick.AddListener([&] { ++heard; });
  auto* clone = Instantiate(object)->GetComponent<Button>();
  // Cloning a widget copies its event, which starts empty, so a click on the clone does not run
  // the original's listener.
  EXPECT_EQ(clone->onClick.ListenerCount(), 0u);
}

TEST(CallbacksTest, AddToAComponentEndsTheListenerAtItsDestroy) {
  engine::testing::TestLoop loop;
  auto* object = SceneObject::Create("Owner");
  auto* owner = object->AddComponent<Owner>();
  Callbacks<> event;
  int heard = 0;
  Disposable subscription = event.AddListener([&] { ++heard; }).AddTo(owner);
  event.Invoke();
  Destroy(object);
  event.Invoke();  // destroying takes effect at the end of the frame
  engine::testing::RunFrames(1);
  event.Invoke();
  // The first two calls count, the second because Destroy has not taken effect yet. The third
  // comes after the frame that ended the owner and its listener.
  EXPECT_EQ(heard, 2);
  EXPECT_TRUE(subscription.IsDisposed());
  EXPECT_EQ(event.ListenerCount(), 0u);
}

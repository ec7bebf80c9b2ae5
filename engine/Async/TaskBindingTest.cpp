// The binding of a component's coroutines to its life: each wait ends with the
// owner's destroy, and nothing after an await runs on a destroyed owner.
#include "engine/Async/Task.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// An awaitable that is neither a task nor a wait: resumed by hand.
struct ManualAwaitable {
  std::vector<std::coroutine_handle<>>* parked;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) { parked->push_back(h); }
  int await_resume() const noexcept { return 5; }
};

class Owner : public Behaviour {
 public:
  explicit Owner(std::vector<std::string>* log = nullptr) : log_(log) {}

  template <class A>
  Task<void> AwaitAndLog(A awaitable) {
    Log("before");
    auto value = co_await awaitable;
    Log("after " + std::to_string(value));
  }
  // Catches the cancellation: the handler still sees the members, and no wait after it
  // suspends again.
  Task<void> AwaitAndClean(Task<void> inner) {
    bool canceled = false;
    try {
      co_await inner;
    } catch (const OperationCanceledException&) {
      canceled = true;
      Log(std::string(IsDestroying() ? "destroying " : "alive ") + std::to_string(name_.size()));
    }
    if (!canceled) co_return;
    auto again = NextFrame();
    try {
      co_await again;
      Log("waited again");
    } catch (const OperationCanceledException&) {
      Log("second wait threw");
      throw;
    }
  }
  Task<int> Twice(Task<int> inner) { co_return 2 * co_await inner; }

 protected:
  void OnDestroy() override { Log("destroy"); }

 private:
  void Log(std::string line) {
    if (log_) log_->push_back(std::move(line));
  }
  std::vector<std::string>* log_;
  std::string name_ = std::string(40, 'o');  // on the heap: ASan sees a touch after free
};

using Log = std::vector<std::string>;

class TaskBindingTest : public ::testing::Test {
 protected:
  Owner* NewOwner(SceneObject* parent = nullptr) {
    auto* o = SceneObject::Create("owner", parent);
    return o->AddComponent<Owner>(&log);
  }
  Log log;  // before the loop: objects still log while the loop tears them down
  engine::testing::TestLoop loop;
};

}  // namespace

TEST_F(TaskBindingTest, EveryKindOfWaitEndsWithTheOwnersDestroy) {
  // Each case parks a member coroutine on a wait, and ends that wait once the owner is gone.
  std::vector<std::coroutine_handle<>> parked;
  struct Case {
    const char* name;
    std::function<Task<void>(Owner&, std::function<void()>&)> start;
  };
  const std::vector<Case> cases = {
      {"task", [](Owner& o, std::function<void()>& finish) {
         auto tcs = std::make_shared<TaskCompletionSource<int>>();
         finish = [tcs] { tcs->TrySetResult(1); };
         return o.AwaitAndLog(tcs->GetTask());
       }},
      {"shared task", [](Owner& o, std::function<void()>& finish) {
         auto tcs = std::make_shared<TaskCompletionSource<int>>();
         finish = [tcs] { tcs->TrySetResult(1); };
         return o.AwaitAndLog(tcs->GetTask().Share());
       }},
      {"delay without a token", [](Owner& o, std::function<void()>& finish) {
         finish = [] { engine::testing::AdvanceSeconds(2.0); };
         auto delay = Delay(1000);
         auto valued = [](Task<void> d) -> Task<int> {
           co_await d;
           co_return 1;
         }(std::move(delay));
         return o.AwaitAndLog(std::move(valued));
       }},
      {"other awaitable", [&parked](Owner& o, std::function<void()>& finish) {
         finish = [&parked] {
           auto handles = std::move(parked);
           for (auto h : handles) h.resume();
         };
         return o.AwaitAndLog(ManualAwaitable{&parked});
       }},
  };
  for (const auto& c : cases) {
    for (bool atEndOfFrame : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (atEndOfFrame ? ", destroyed at the end of the frame" : ", destroyed now"));
      log.clear();
      Owner* o = NewOwner();
      std::function<void()> finish;
      Task<void> run = c.start(*o, finish);
      EXPECT_EQ(log, Log{"before"});
      if (atEndOfFrame) {
        Destroy(&o->object());
        engine::testing::RunFrames(1);
      } else {
        DestroyNow(&o->object());
      }
      EXPECT_TRUE(run.IsCanceled());
      finish();  // must not resume the coroutine of the freed owner
      engine::testing::RunFrames(2);
      EXPECT_EQ(log, (Log{"before", "destroy"}));
    }
  }
}

TEST_F(TaskBindingTest, WhileTheOwnerLivesResultsAndFailuresPassThrough) {
  Owner* owner = NewOwner();
  TaskCompletionSource<int> value;
  auto doubled = owner->Twice(value.GetTask());
  value.TrySetResult(21);
  EXPECT_EQ(doubled.Result(), 42);

  auto ready = owner->AwaitAndLog(FromResult(7));
  auto source = std::make_shared<TaskCompletionSource<int>>();
  auto shared = source->GetTask().Share();
  auto first = owner->AwaitAndLog(shared);
  auto second = owner->AwaitAndLog(shared);
  source->TrySetResult(3);
  EXPECT_EQ(log, (Log{"before", "after 7", "before", "before", "after 3", "after 3"}));

  TaskCompletionSource<int> failing;
  auto failed = owner->Twice(failing.GetTask());
  failing.TrySetException(std::make_exception_ptr(InvalidOperationException("boom")));
  EXPECT_THROW(failed.Result(), InvalidOperationException);

  // One awaiter per task, as without the binding.
  TaskCompletionSource<int> once;
  auto a = owner->Twice(once.GetTask());
  auto b = owner->Twice(once.GetTask());
  EXPECT_THROW(b.Result(), InvalidOperationException);
  once.TrySetResult(1);
  EXPECT_EQ(a.Result(), 2);
}

TEST_F(TaskBindingTest, ACancelledWaitResumesInsideTheDestroyWhileMembersAreValid) {
  Owner* owner = NewOwner();
  TaskCompletionSource<void> never;
  auto run = owner->AwaitAndClean(never.GetTask());
  DestroyNow(&owner->object());
  EXPECT_TRUE(run.IsCanceled());
  EXPECT_EQ(log, (Log{"destroy", "destroying 40", "second wait threw"}));
  engine::testing::RunFrames(1);  // the abandoned frame wait goes on to its end
}

TEST_F(TaskBindingTest, WhatADestroyedOwnerAwaitedGoesOnAsIfForgotten) {
  std::vector<std::string> unobserved;
  int id = UnobservedExceptions::Subscribe([&](const std::exception_ptr& e) { unobserved.push_back(DescribeException(e)); });
  UnobservedExceptions::SetLogLevel(LogLevel::Off);
  Owner* owner = NewOwner();
  TaskCompletionSource<int> failsLater, cancelledLater;
  auto a = owner->Twice(failsLater.GetTask());
  auto b = owner->Twice(cancelledLater.GetTask());
  DestroyNow(&owner->object());
  failsLater.TrySetException(std::make_exception_ptr(InvalidOperationException("late failure")));
  cancelledLater.TrySetCanceled();
  UnobservedExceptions::Unsubscribe(id);
  UnobservedExceptions::SetLogLevel(LogLevel::Error);
  EXPECT_TRUE(a.IsCanceled());
  EXPECT_TRUE(b.IsCanceled());
  ASSERT_EQ(unobserved.size(), 1u);
  EXPECT_NE(unobserved[0].find("late failure"), std::string::npos);
}

TEST_F(TaskBindingTest, AnOwnerFreedWithoutItsDestroyNeverResumesItsCoroutine) {
  // A component that never joined a scene object has no destroy, so no cancellation.
  auto loose = std::make_unique<Owner>(&log);
  TaskCompletionSource<int> gate;
  auto run = loose->AwaitAndLog(gate.GetTask());
  loose.reset();
  gate.TrySetResult(1);
  EXPECT_TRUE(run.IsCanceled());
  EXPECT_EQ(log, Log{"before"});
}

TEST_F(TaskBindingTest, AWaiterMayDestroyMoreWhileTheOwnerIsBeingDestroyed) {
  // A plain coroutine that awaits the owner's and, on its cancellation, destroys the
  // owner's parent: memory is released only once the outermost destroy is done.
  struct Case {
    const char* name;
    std::function<void(Ref<SceneObject> root)> onCancel;
  };
  const std::vector<Case> cases = {
      {"the parent object", [](Ref<SceneObject> root) { DestroyNow(root.Get()); }},
      {"the scene", [](Ref<SceneObject> root) {
         auto unloading = SceneManager::Instance().UnloadSceneAsync(root->scene());
         (void)unloading;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    auto* root = SceneObject::Create("root");
    root->AddComponent<Owner>(&log);
    Owner* child = NewOwner(root);
    TaskCompletionSource<int> never;
    auto inner = child->Twice(never.GetTask());
    auto waiter = [](Task<int> t, Ref<SceneObject> r, std::function<void(Ref<SceneObject>)> onCancel) -> Task<void> {
      try {
        co_await t;
      } catch (const OperationCanceledException&) {
        onCancel(r);
      }
    }(std::move(inner), Ref<SceneObject>(root), c.onCancel);
    Ref<SceneObject> rootRef(root), childRef(&child->object());
    DestroyNow(&child->object());
    EXPECT_TRUE(waiter.IsCompleted());
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(log, (Log{"destroy", "destroy"}));  // the child's, then the root's: each once
  }
}

#pragma once
// Task<T>: the engine's one coroutine type. A task starts at once (eager), runs on
// the main thread, and resumes whoever awaits it the moment it completes, in the
// same phase of the frame.
//
//   engine::Task<void> Banner::ShowAsync(std::string text) {   // Banner is a Component
//     auto loading = LoadTextAsync(std::move(text), DestroyToken());
//     std::string shown = co_await loading;   // throws OperationCanceledException once Banner is destroyed
//     label_->SetText(shown);                 // so this never runs on a destroyed Banner
//   }
//
// IMPORTANT: lifetimes. A coroutine must not outlive what it references: take
// parameters by value (a reference parameter dangles at the first suspension).
// - A coroutine of a Component is bound to the component: in a member coroutine (or
//   any coroutine whose first parameter is a reference to a Component), every co_await
//   ends with OperationCanceledException when the component is destroyed, so code after
//   an await never runs on a destroyed owner and needs no liveness check. The wait is
//   resumed inside the destroy, while the members are still valid: a handler that
//   catches the cancellation may still clean up, and any later await throws at once.
//   What was awaited goes on as if forgotten: it never resumes the coroutine, and its
//   failure reaches UnobservedExceptions.
// - Lambdas, free functions and the coroutines of plain objects (services, presenters
//   in a LifetimeScope) are not bound: they take a CancellationToken, from their owner
//   or scope, and pass it to every wait that takes one.
//
// IMPORTANT: g++ 12. The operand of co_await is always a name:
//   auto loading = LoadAsync(ct); co_await loading;     never  co_await LoadAsync(ct);
// g++ 12 destroys twice (a double free) a temporary made by aggregate initialisation in
// a full-expression that contains co_await, once its members have destructors: a
// braced aggregate (`co_await Awaiter{state}`, `co_await Run(Options{name})`) or a
// lambda with by-value captures (`co_await WaitUntil([name] { ... })`). Temporaries made
// by constructors and calls (std::string(...), a token, the returned task) are not
// affected; naming the task first keeps every lambda and aggregate out of the co_await
// expression. (A braced list for a std::initializer_list there does not even compile.)
//
// Rules:
// - Exceptions propagate to the awaiter. task.Forget() runs a task without waiting: its
//   failure goes to UnobservedExceptions (once, the same exception object for every
//   subscriber); a forgotten cancellation is never reported.
// - A task is awaited by one awaiter; use Share() for many.
// Main thread only.

#include "engine/Async/CancellationToken.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

// Where failures of forgotten tasks go. Subscribers run in subscription order.
class UnobservedExceptions {
 public:
  using Handler = std::function<void(const std::exception_ptr&)>;
  static int Subscribe(Handler handler);
  static void Unsubscribe(int id);
  static void Publish(const std::exception_ptr& error);
  // Level at which a published failure is logged before the subscribers run
  // (LogLevel::Off for none). Default: Error.
  static void SetLogLevel(engine::LogLevel level);
  static engine::LogLevel CurrentLogLevel();
};

template <class T>
class Task;
template <class T>
class SharedTask;

namespace detail {

struct TaskStateBase {
  TaskStatus status = TaskStatus::Pending;
  std::exception_ptr error;
  std::coroutine_handle<> continuation;
  std::vector<std::function<void()>> observers;
  bool awaited = false;

  bool IsDone() const { return status != TaskStatus::Pending; }
  void SetError(std::exception_ptr e) {
    error = std::move(e);
    status = IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted;
  }
  // Runs observers; returns the continuation to resume (or null).
  std::coroutine_handle<> Finish() {
    auto obs = std::move(observers);
    observers.clear();
    for (auto& o : obs) o();
    auto c = continuation;
    continuation = nullptr;
    return c;
  }
  // Completes a task that has no coroutine of its own (completion sources).
  void CompleteAndResume() {
    auto c = Finish();
    if (c) c.resume();
  }
  void AddObserver(std::function<void()> fn) {
    if (IsDone()) {
      fn();
    } else {
      observers.push_back(std::move(fn));
    }
  }
  void SetContinuation(std::coroutine_handle<> h) {
    if (awaited) throw InvalidOperationException("A task can be awaited only once; use Share() to await it many times.");
    awaited = true;
    continuation = h;
  }
  void RethrowIfFailed() const {
    if (error) std::rethrow_exception(error);
  }
};

template <class T>
struct TaskState : TaskStateBase {
  std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

template <class T>
struct PromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

  std::suspend_never initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      // Take what we need out of the frame, then free it before resuming anyone.
      auto state = std::move(h.promise().state);
      h.destroy();
      auto next = state->Finish();
      return next ? next : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { state->SetError(std::current_exception()); }
};

template <class T>
struct Promise : PromiseBase<T> {
  Task<T> get_return_object();
  template <class U>
  void return_value(U&& v) {
    this->state->value.emplace(std::forward<U>(v));
    this->state->status = TaskStatus::Succeeded;
  }
};
template <>
struct Promise<void> : PromiseBase<void> {
  Task<void> get_return_object();
  void return_void() { state->status = TaskStatus::Succeeded; }
};

template <class T>
struct TaskAwaiter {
  std::shared_ptr<TaskState<T>> state;
  bool await_ready() const noexcept { return state->IsDone(); }
  void await_suspend(std::coroutine_handle<> h) { state->SetContinuation(h); }
  T await_resume() {
    state->awaited = true;
    state->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) return std::move(*state->value);
  }
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using value_type = T;

  Task() = default;
  explicit Task(std::shared_ptr<detail::TaskState<T>> s) : state_(std::move(s)) {}

  bool IsValid() const { return state_ != nullptr; }
  TaskStatus Status() const { return state_ ? state_->status : TaskStatus::Succeeded; }
  bool IsCompleted() const { return Status() != TaskStatus::Pending; }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
  std::exception_ptr Exception() const { return state_ ? state_->error : nullptr; }

  auto operator co_await() const { return detail::TaskAwaiter<T>{EnsureState()}; }

  // Runs without waiting. A failure reaches UnobservedExceptions; a cancellation does not.
  void Forget() const {
    auto s = EnsureState();
    s->awaited = true;
    s->AddObserver([w = std::weak_ptr<detail::TaskState<T>>(s)] {
      auto st = w.lock();
      if (st && st->status == TaskStatus::Faulted) UnobservedExceptions::Publish(st->error);
    });
  }

  // Called once the task ends, however it ends (at once if it already has).
  void OnCompleted(std::function<void()> fn) const { EnsureState()->AddObserver(std::move(fn)); }

  // The result of a completed task (rethrows its failure). Throws if still pending.
  decltype(auto) Result() const {
    auto s = EnsureState();
    if (!s->IsDone()) throw InvalidOperationException("The task has not completed.");
    s->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*s->value);
  }

  const std::shared_ptr<detail::TaskState<T>>& State() const { return EnsureState(); }

  // A handle that many may await; each gets a copy of the result or the failure.
  SharedTask<T> Share() const;

 private:
  const std::shared_ptr<detail::TaskState<T>>& EnsureState() const {
    if (!state_) {
      // A default task is a completed one (of void, or of a default value).
      state_ = std::make_shared<detail::TaskState<T>>();
      if constexpr (!std::is_void_v<T>) state_->value.emplace();
      state_->status = TaskStatus::Succeeded;
    }
    return state_;
  }
  mutable std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> detail::Promise<T>::get_return_object() {
  return Task<T>(this->state);
}
inline Task<void> detail::Promise<void>::get_return_object() { return Task<void>(this->state); }

namespace detail {
// Awaits the end of a task without taking its result (so the task stays awaitable).
template <class T>
struct CompletionAwaiter {
  using value_type = T;
  std::shared_ptr<TaskState<T>> state;
  bool await_ready() const noexcept { return state->IsDone(); }
  void await_suspend(std::coroutine_handle<> h) {
    state->AddObserver([h] { h.resume(); });
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

template <class T>
class SharedTask {
 public:
  using value_type = T;
  SharedTask() = default;
  explicit SharedTask(std::shared_ptr<detail::TaskState<T>> s) : state_(std::move(s)) {
    state_->awaited = true;  // failures are the sharers' to observe, not unobserved
  }
  bool IsCompleted() const { return state_ && state_->IsDone(); }
  TaskStatus Status() const { return state_ ? state_->status : TaskStatus::Succeeded; }

  struct Awaiter {
    std::shared_ptr<detail::TaskState<T>> state;
    bool await_ready() const noexcept { return state->IsDone(); }
    void await_suspend(std::coroutine_handle<> h) {
      state->AddObserver([h] { h.resume(); });
    }
    T await_resume() const {
      state->RethrowIfFailed();
      if constexpr (!std::is_void_v<T>) return *state->value;
    }
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
SharedTask<T> Task<T>::Share() const {
  return SharedTask<T>(EnsureState());
}

/* BINDING: the waits of a coroutine end with its owner */
namespace detail {

// What a bound coroutine knows of its owner: the token cancelled at its destroy, and
// a flag that reads false once its memory is gone (null: no such check).
struct OwnerBinding {
  CancellationToken token;
  std::shared_ptr<const bool> alive;
};

// One suspended bound wait, resumed by whichever comes first: the end of what it
// awaits, or the owner's cancellation. Never both; never once the owner is gone.
struct BoundWait {
  std::coroutine_handle<> waiter;
  std::shared_ptr<const bool> ownerAlive;
  CancellationRegistration registration;
  // Ends a waiter whose owner was freed without a destroy (so without a cancellation).
  void (*abandon)(std::coroutine_handle<>) = nullptr;
  bool ended = false;
  bool canceled = false;
};

// Frees the frame of a waiter whose owner is gone and ends its task as cancelled,
// without running any more of its code.
template <class P>
void AbandonWaiter(std::coroutine_handle<> waiter) {
  auto typed = std::coroutine_handle<P>::from_address(waiter.address());
  auto state = typed.promise().state;
  typed.destroy();
  state->SetError(std::make_exception_ptr(OperationCanceledException("The owner of the coroutine is gone.")));
  auto next = state->Finish();
  if (next) next.resume();
}

enum class BoundKind {
  Task,        // a plain task: its result is taken, it is awaited once
  Shared,      // a shared task: each awaiter gets a copy
  Completion,  // the end of a task, without its result
};

// What a bound coroutine awaits in place of each operand of co_await. Not an
// aggregate, on purpose: see the g++ 12 rule at the top.
template <class T, BoundKind Kind>
class BoundAwaiter {
 public:
  BoundAwaiter(std::shared_ptr<TaskState<T>> state, const OwnerBinding& owner)
      : state_(std::move(state)), token_(owner.token), alive_(owner.alive) {}

  bool await_ready() const noexcept { return token_.IsCancellationRequested() || state_->IsDone(); }

  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    if constexpr (Kind == BoundKind::Task) {
      if (state_->awaited) throw InvalidOperationException("A task can be awaited only once; use Share() to await it many times.");
      state_->awaited = true;
    }
    auto wait = std::make_shared<BoundWait>();
    wait->waiter = h;
    wait->ownerAlive = alive_;
    wait->abandon = &AbandonWaiter<P>;
    wait_ = wait;
    state_->AddObserver([wait, weak = std::weak_ptr<TaskState<T>>(state_)] {
      if (wait->ended) {
        // Left behind by a cancelled waiter: nobody observes this task any more.
        if constexpr (Kind == BoundKind::Task) {
          auto s = weak.lock();
          if (s && s->status == TaskStatus::Faulted) UnobservedExceptions::Publish(s->error);
        }
        return;
      }
      wait->ended = true;
      wait->registration.Dispose();
      if (wait->ownerAlive && !*wait->ownerAlive) {
        wait->abandon(wait->waiter);
        return;
      }
      wait->waiter.resume();
    });
    // Cancellation resumes the waiter synchronously, inside the owner's destroy,
    // while the owner's members are still valid.
    wait->registration = token_.Register([wait] {
      if (wait->ended) return;
      wait->ended = true;
      wait->canceled = true;
      wait->waiter.resume();
    });
  }

  decltype(auto) await_resume() {
    if (wait_ ? wait_->canceled : token_.IsCancellationRequested()) {
      if constexpr (Kind == BoundKind::Task) {
        if (!state_->awaited) Task<T>(state_).Forget();
      }
      throw OperationCanceledException("The owner of the coroutine was destroyed.");
    }
    if constexpr (Kind == BoundKind::Task) {
      state_->awaited = true;
      state_->RethrowIfFailed();
      if constexpr (!std::is_void_v<T>) return T(std::move(*state_->value));
    } else if constexpr (Kind == BoundKind::Shared) {
      state_->RethrowIfFailed();
      if constexpr (!std::is_void_v<T>) return T(*state_->value);
    }
  }

 private:
  std::shared_ptr<TaskState<T>> state_;
  CancellationToken token_;
  std::shared_ptr<const bool> alive_;
  std::shared_ptr<BoundWait> wait_;
};

template <class A>
decltype(auto) AwaiterOf(A&& awaitable) {
  if constexpr (requires { std::forward<A>(awaitable).operator co_await(); }) {
    return std::forward<A>(awaitable).operator co_await();
  } else {
    return std::forward<A>(awaitable);
  }
}
template <class A>
using AwaitResult = decltype(AwaiterOf(std::declval<A&>()).await_resume());

// Any other awaitable runs in a task of its own, which the binding then awaits.
template <class A>
Task<AwaitResult<A>> RelayAwaitable(A awaitable) {
  if constexpr (std::is_void_v<AwaitResult<A>>) {
    co_await awaitable;
  } else {
    co_return co_await awaitable;
  }
}

template <class A>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};
template <class A>
struct IsSharedTask : std::false_type {};
template <class T>
struct IsSharedTask<SharedTask<T>> : std::true_type {};
template <class A>
struct IsCompletionAwaiter : std::false_type {};
template <class T>
struct IsCompletionAwaiter<CompletionAwaiter<T>> : std::true_type {};

// The promise of a bound coroutine: every co_await in it goes through the binding.
template <class T>
struct BoundPromise : Promise<T> {
  explicit BoundPromise(OwnerBinding owner) : owner_(std::move(owner)) {}

  template <class A>
  auto await_transform(A&& awaitable) {
    using D = std::remove_cvref_t<A>;
    if constexpr (IsTask<D>::value) {
      return BoundAwaiter<typename D::value_type, BoundKind::Task>(awaitable.State(), owner_);
    } else if constexpr (IsSharedTask<D>::value) {
      return BoundAwaiter<typename D::value_type, BoundKind::Shared>(awaitable.operator co_await().state, owner_);
    } else if constexpr (IsCompletionAwaiter<D>::value) {
      return BoundAwaiter<typename D::value_type, BoundKind::Completion>(awaitable.state, owner_);
    } else {
      auto relay = RelayAwaitable<D>(std::forward<A>(awaitable));
      return BoundAwaiter<AwaitResult<D>, BoundKind::Task>(relay.State(), owner_);
    }
  }

 private:
  OwnerBinding owner_;
};

}  // namespace detail

/* COMPLETED TASKS */
inline Task<void> CompletedTask() {
  auto s = std::make_shared<detail::TaskState<void>>();
  s->status = TaskStatus::Succeeded;
  return Task<void>(std::move(s));
}
template <class T>
Task<std::decay_t<T>> FromResult(T&& v) {
  auto s = std::make_shared<detail::TaskState<std::decay_t<T>>>();
  s->value.emplace(std::forward<T>(v));
  s->status = TaskStatus::Succeeded;
  return Task<std::decay_t<T>>(std::move(s));
}
template <class T = void>
Task<T> FromException(std::exception_ptr e) {
  auto s = std::make_shared<detail::TaskState<T>>();
  s->SetError(std::move(e));
  return Task<T>(std::move(s));
}
template <class T = void>
Task<T> FromCanceled() {
  return FromException<T>(std::make_exception_ptr(OperationCanceledException("The operation was canceled.")));
}

/* COMPLETION SOURCE: first outcome wins */
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
  Task<T> GetTask() const { return Task<T>(state_); }

  template <class U = T>
    requires(!std::is_void_v<U>)
  bool TrySetResult(U v) {
    if (state_->IsDone()) return false;
    state_->value.emplace(std::move(v));
    state_->status = TaskStatus::Succeeded;
    Resume();
    return true;
  }
  template <class U = T>
    requires std::is_void_v<U>
  bool TrySetResult() {
    if (state_->IsDone()) return false;
    state_->status = TaskStatus::Succeeded;
    Resume();
    return true;
  }
  bool TrySetException(std::exception_ptr e) {
    if (state_->IsDone()) return false;
    state_->SetError(std::move(e));
    Resume();
    return true;
  }
  bool TrySetCanceled() {
    return TrySetException(std::make_exception_ptr(OperationCanceledException("The operation was canceled.")));
  }
  bool IsCompleted() const { return state_->IsDone(); }

 private:
  void Resume() {
    auto keep = state_;
    keep->CompleteAndResume();
  }
  std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace engine

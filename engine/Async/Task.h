#pragma once
// Task<T>: the engine's one coroutine type. A task starts at once (eager), runs on
// the main thread, and resumes whoever awaits it the moment it completes, in the
// same phase of the frame.
//
//   engine::Task<int> LoadAsync(engine::CancellationToken ct) {
//     co_await engine::Delay(500, ct);
//     co_return 42;
//   }
//   int v = co_await LoadAsync(DestroyToken());   // inside another task
//   LoadAsync(token).Forget();                     // fire and forget
//
// Rules:
// - Exceptions propagate to the awaiter. A forgotten task's failure goes to
//   UnobservedExceptions (once, the same exception object for every subscriber); a
//   forgotten cancellation is never reported.
// - A task is awaited by one awaiter; use Share() for many.
// - A coroutine must not outlive what it references: take parameters by value and
//   bind waits to the owner's token.
// Main thread only.

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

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

#pragma once
// Observable<T>: a stream of values, then at most one end (completed or failed).
// An Observable is a cheap shared handle to its source; operators return new handles,
// so chains read left to right and can be stored or returned from On…AsObservable():
//
//   engine::Subject<int> scores;
//   auto sub = scores.AsObservable()
//                  .Where([](int s) { return s > 0; })
//                  .Select([](int s) { return fmt::format("+{}", s); })
//                  .Subscribe([](const std::string& text) { ShowPopup(text); });
//   sub.AddTo(disposables);                     // ends with its owner
//
// Rules:
// - Delivery is synchronous, on the main thread, inside the call that publishes.
// - An exception thrown by an observer (or by a Where/Select function) propagates back
//   to the publisher. A subscription without an onError rethrows a published failure
//   to the publisher as well.
// - A disposed subscription never fires again, even when it is disposed while a value
//   is being published.
// - Time-based operators (Throttle, ThrottleFirst, Delay, Timer, Interval, EveryUpdate)
//   run on the current FrameLoop in its Update phase and measure its scaled time, so
//   tests step an engine::testing::TestLoop.
// Main thread only.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Core/Exception.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/ReactiveEquality.h"
#include "engine/Reactive/Unit.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class T>
struct Observer {
  std::function<void(const T&)> onNext;
  std::function<void(std::exception_ptr)> onError;
  std::function<void()> onCompleted;
};

// What an Observable subscribes to. Implementations receive observers with all three
// callbacks set.
template <class T>
class ObservableSource {
 public:
  virtual ~ObservableSource() = default;
  virtual Disposable Subscribe(Observer<T> observer) = 0;
};

// The element of Pairwise(): a value and the one before it.
template <class T>
struct ValuePair {
  T previous;
  T current;
  bool operator==(const ValuePair&) const = default;
};

template <class T>
class Observable {
 public:
  using value_type = T;

  // An empty handle; subscribing to it is an InvalidOperationException.
  Observable() = default;
  explicit Observable(std::shared_ptr<ObservableSource<T>> source) : source_(std::move(source)) {}

  // A stream whose subscription runs `subscribe(Observer<T>) -> Disposable`.
  template <class F>
  static Observable Create(F subscribe);

  bool IsValid() const { return source_ != nullptr; }
  Observable<T> AsObservable() const { return Observable<T>(source_); }

  /* SUBSCRIBING */
  Disposable Subscribe(Observer<T> observer) const;
  Disposable Subscribe(std::function<void(const T&)> onNext) const { return Subscribe(Observer<T>{std::move(onNext)}); }
  Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError,
                       std::function<void()> onCompleted = {}) const {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
  }
  Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted) const {
    return Subscribe(Observer<T>{std::move(onNext), {}, std::move(onCompleted)});
  }

  /* FILTERING AND MAPPING */
  template <class P>
  Observable<T> Where(P predicate) const;
  template <class F>
  auto Select(F selector) const -> Observable<std::decay_t<std::invoke_result_t<const F&, const T&>>>;
  Observable<T> Skip(int count) const;
  // The first `count` values, then completion.
  Observable<T> Take(int count) const;
  // The first value, then completion; a stream that completes without one fails
  // with InvalidOperationException.
  Observable<T> First() const;
  template <class P>
  Observable<T> First(P predicate) const;
  // Drops a value equal (ReactiveEquality<T>) to the one before it.
  Observable<T> DistinctUntilChanged() const;
  // From the second value on: (previous, current).
  Observable<ValuePair<T>> Pairwise() const;

  /* COMBINING */
  Observable<T> Merge(Observable<T> other) const;
  // selector(latest of this, latest of other) each time either publishes, once both have.
  template <class U, class F>
  auto CombineLatest(Observable<U> other, F selector) const
      -> Observable<std::decay_t<std::invoke_result_t<const F&, const T&, const U&>>>;

  /* TIME (scaled seconds of the current frame loop) */
  // Passes a value, then drops the values of the next `seconds`.
  Observable<T> ThrottleFirst(double seconds) const;
  // Passes the last value of a burst once `seconds` have passed without a new one.
  Observable<T> Throttle(double seconds) const;
  // Passes each value (and the completion) `seconds` later, never in the same frame.
  Observable<T> Delay(double seconds) const;

  /* TASKS */
  // The first value as a task. Fails with the stream's failure, with
  // InvalidOperationException when the stream completes without a value, and with
  // OperationCanceledException when `ct` is cancelled (the subscription then ends).
  Task<T> ToTask(CancellationToken ct = {}) const;

 protected:
  std::shared_ptr<ObservableSource<T>> source_;
};

namespace detail {
// Implementation helpers: not for use outside engine/Reactive.

template <class T, class F>
class FunctionSource final : public ObservableSource<T> {
 public:
  explicit FunctionSource(F fn) : fn_(std::move(fn)) {}
  Disposable Subscribe(Observer<T> observer) override { return fn_(std::move(observer)); }

 private:
  F fn_;
};

template <class T>
class ObserverList;

// One subscription of an ObserverList; its handle is the subscription's Disposable.
template <class T>
class ObserverNode final : public DisposableBase {
 public:
  ObserverNode(std::weak_ptr<ObserverList<T>> owner, Observer<T> o)
      : observer(std::move(o)), owner_(std::move(owner)) {}
  void Dispose() override;
  bool IsDisposed() const override { return !active; }

  Observer<T> observer;
  bool active = true;

 private:
  std::weak_ptr<ObserverList<T>> owner_;
};

// The subscribers of a subject or property. Publishing walks the subscribers present
// when it starts; those disposed meanwhile are skipped at once and removed when the
// outermost publish ends, so no callback is destroyed while it runs.
template <class T>
class ObserverList : public std::enable_shared_from_this<ObserverList<T>> {
 public:
  using Node = ObserverNode<T>;

  ObserverList() = default;
  ObserverList(const ObserverList&) = delete;
  ObserverList& operator=(const ObserverList&) = delete;
  ~ObserverList() {
    std::vector<Observer<T>> garbage;
    for (auto& n : nodes_) {
      n->active = false;
      garbage.push_back(std::move(n->observer));
      n->observer = {};
    }
  }

  std::shared_ptr<Node> Add(Observer<T> observer) {
    auto node = std::make_shared<Node>(this->weak_from_this(), std::move(observer));
    nodes_.push_back(node);
    return node;
  }

  void Remove(Node* node) {
    if (depth_ > 0) {
      dirty_ = true;
      return;
    }
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
      if (it->get() != node) continue;
      auto keep = std::move(*it);
      nodes_.erase(it);
      // Released after the list is consistent again: its captures may dispose others.
      Observer<T> garbage = std::move(keep->observer);
      keep->observer = {};
      return;
    }
  }

  // Calls f(observer) for each active subscriber present now; when f returns bool,
  // false stops the walk.
  template <class F>
  void ForEach(F&& f) {
    auto keep = this->shared_from_this();
    Publishing scope(*this);
    const size_t count = nodes_.size();
    for (size_t i = 0; i < count; ++i) {
      Node* node = nodes_[i].get();
      if (!node->active) continue;
      if constexpr (std::is_same_v<decltype(f(node->observer)), bool>) {
        if (!f(node->observer)) return;
      } else {
        f(node->observer);
      }
    }
  }

  // Calls f(node) for one subscriber, as a publish (used to replay to a newcomer);
  // f checks node.active before each call it makes.
  template <class F>
  void ForOne(const std::shared_ptr<Node>& node, F&& f) {
    auto keep = this->shared_from_this();
    Publishing scope(*this);
    f(*node);
  }

  // Ends every subscription (after a completion or failure).
  void DetachAll() {
    for (auto& n : nodes_) n->active = false;
    dirty_ = true;
    if (depth_ == 0) Compact();
  }

  bool HasObservers() const {
    for (auto& n : nodes_) {
      if (n->active) return true;
    }
    return false;
  }

 private:
  struct Publishing {
    explicit Publishing(ObserverList& l) : list(l) { ++list.depth_; }
    ~Publishing() {
      if (--list.depth_ == 0 && list.dirty_) list.Compact();
    }
    ObserverList& list;
  };

  void Compact() {
    dirty_ = false;
    std::vector<std::shared_ptr<Node>> removed;
    size_t kept = 0;
    for (size_t i = 0; i < nodes_.size(); ++i) {
      if (nodes_[i]->active) {
        if (kept != i) nodes_[kept] = std::move(nodes_[i]);
        ++kept;
      } else {
        removed.push_back(std::move(nodes_[i]));
      }
    }
    nodes_.resize(kept);
    std::vector<Observer<T>> garbage;
    garbage.reserve(removed.size());
    for (auto& n : removed) {
      garbage.push_back(std::move(n->observer));
      n->observer = {};
    }
    // garbage goes last; nothing of this list is touched after it.
  }

  std::vector<std::shared_ptr<Node>> nodes_;
  int depth_ = 0;
  bool dirty_ = false;
};

template <class T>
void ObserverNode<T>::Dispose() {
  if (!active) return;
  active = false;
  if (auto list = owner_.lock()) {
    list->Remove(this);
  } else {
    Observer<T> garbage = std::move(observer);
    observer = {};
  }
}

// The downstream end of one subscription through an operator. It stops delivering at
// the first end or at Dispose(), disposes its upstream subscriptions then, and lets go
// of the downstream callbacks once none of them is running.
template <class T>
class Sink final : public DisposableBase, public std::enable_shared_from_this<Sink<T>> {
 public:
  explicit Sink(Observer<T> down) : down_(std::move(down)) {}

  void Next(const T& value) {
    if (stopped_) return;
    auto keep = this->shared_from_this();
    Busy busy(*this);
    down_.onNext(value);
  }
  void Error(std::exception_ptr error) {
    if (stopped_) return;
    stopped_ = true;
    auto keep = this->shared_from_this();
    DisposeAtExit end(*this);
    Busy busy(*this);
    down_.onError(std::move(error));
  }
  void Completed() {
    if (stopped_) return;
    stopped_ = true;
    auto keep = this->shared_from_this();
    DisposeAtExit end(*this);
    Busy busy(*this);
    down_.onCompleted();
  }

  // Upstream subscriptions end with this sink; one handed over after the end is
  // disposed at once (a source that publishes inside Subscribe can end us early).
  void AddUpstream(Disposable upstream) {
    if (disposed_) {
      upstream.Dispose();
    } else {
      upstream_.push_back(std::move(upstream));
    }
  }

  bool IsStopped() const { return stopped_; }
  void Dispose() override {
    if (disposed_) return;
    disposed_ = true;
    stopped_ = true;
    auto upstream = std::move(upstream_);
    upstream_.clear();
    for (auto& u : upstream) u.Dispose();
    if (busy_ == 0) ReleaseDownstream();
  }
  bool IsDisposed() const override { return disposed_; }
  Disposable AsDisposable() { return Disposable(this->shared_from_this()); }

 private:
  struct Busy {
    explicit Busy(Sink& s) : sink(s) { ++sink.busy_; }
    ~Busy() {
      if (--sink.busy_ == 0 && sink.disposed_) sink.ReleaseDownstream();
    }
    Sink& sink;
  };
  struct DisposeAtExit {
    explicit DisposeAtExit(Sink& s) : sink(s) {}
    ~DisposeAtExit() { sink.Dispose(); }
    Sink& sink;
  };
  void ReleaseDownstream() {
    Observer<T> garbage = std::move(down_);
    down_ = {};
  }

  Observer<T> down_;
  std::vector<Disposable> upstream_;
  int busy_ = 0;
  bool stopped_ = false;
  bool disposed_ = false;
};

}  // namespace detail

template <class T>
template <class F>
Observable<T> Observable<T>::Create(F subscribe) {
  return Observable<T>(std::make_shared<detail::FunctionSource<T, F>>(std::move(subscribe)));
}

template <class T>
Disposable Observable<T>::Subscribe(Observer<T> observer) const {
  if (!source_) throw InvalidOperationException("Subscribe on an empty Observable");
  if (!observer.onNext) observer.onNext = [](const T&) {};
  if (!observer.onError) observer.onError = [](std::exception_ptr e) { std::rethrow_exception(e); };
  if (!observer.onCompleted) observer.onCompleted = [] {};
  return source_->Subscribe(std::move(observer));
}

}  // namespace engine

#include "engine/Reactive/Operators.h"

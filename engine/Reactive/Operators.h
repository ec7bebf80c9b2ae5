/*
 * Builds operators as recipes: except for ToTask, which subscribes at once, a call only captures
 * the source handle and the arguments, and work starts when the result is subscribed to. Counters,
 * latest values and due times are created per subscription, so two subscribers of one stream do
 * not disturb each other. Values travel synchronously from the source's callback through a Sink to
 * the downstream observer, and ending the sink disposes its upstream. Operators that must wait
 * schedule a poll in the Update phase; it returns false to be called again and true when it is
 * finished or finds the sink stopped.
 */
#pragma once
// The operators of Observable<T> and the streams made from time: Timer, Interval,
// EveryUpdate, Merge and CombineLatest of several streams. Included by Observable.h;
// see there for the rules.
//
//   engine::Observables::Interval(5.0).Subscribe([](int64_t) { SendStatus(); });
//   engine::Observables::Merge(a.AsObservable(), b.AsObservable()).Subscribe(...);
//   prop.AsObservable().Pairwise().Subscribe([](const auto& p) { Pop(p.current - p.previous); });
//
// Time is the current frame loop's scaled time, read at the start of the frame; a time
// operator never fires in the frame that started its wait, and fires at most once per
// frame (a periodic timer behind schedule catches up one tick per frame).
// Main thread only.

#include "engine/Core/FrameLoop.h"
#include "engine/Reactive/Observable.h"

#include <optional>

namespace engine {

namespace detail {

// Tolerance for comparing accumulated frame times with due times (as Delay does).
inline constexpr double kDueTolerance = 1e-9;

inline double Now() { return FrameLoop::Current().Time().time; }
inline int64_t FrameNow() { return FrameLoop::Current().Time().frameCount; }

// Subscribes a new sink of TOut to `source`: values go to next(sink, value), the
// completion to completed(sink), failures straight through.
template <class TOut, class TIn, class Next, class Completed>
Disposable Relay(const Observable<TIn>& source, Observer<TOut> down, Next next, Completed completed) {
  // The upstream callbacks share ownership of the sink, so the chain keeps working when the caller
  // drops the returned handle.
  auto sink = std::make_shared<Sink<TOut>>(std::move(down));
  // The source may publish, or even end, inside Subscribe, before its handle is known here. If
  // that ended the sink, AddUpstream disposes the late handle at once.
  sink->AddUpstream(
      source.Subscribe(Observer<TIn>{[sink, next = std::move(next)](const TIn& v) mutable { next(*sink, v); },
                                     [sink](std::exception_ptr e) { sink->Error(std::move(e)); },
                                     [sink, completed = std::move(completed)]() mutable { completed(*sink); }}));
  return sink->AsDisposable();
}

template <class TOut, class TIn, class Next>
Disposable Relay(const Observable<TIn>& source, Observer<TOut> down, Next next) {
  return Relay<TOut>(source, std::move(down), std::move(next), [](Sink<TOut>& s) { s.Completed(); });
}

// The failure shared by First() and ToTask() for a stream that completes without giving them a
// value.
inline std::exception_ptr NoElements() {
  return std::make_exception_ptr(InvalidOperationException("The sequence has no elements."));
}

}  // namespace detail

/* FILTERING AND MAPPING */

template <class T>
template <class P>
Observable<T> Observable<T>::Where(P predicate) const {
  // A copy of the handle is captured rather than `this`, so the result stays valid after the
  // Observable it was made from is gone. An empty handle is not noticed here: it throws when the
  // result is subscribed to.
  Observable<T> source(source_);
  return Create([source, predicate](Observer<T> down) {
    return detail::Relay<T>(source, std::move(down), [predicate](detail::Sink<T>& s, const T& v) {
      if (predicate(v)) s.Next(v);
    });
  });
}

template <class T>
template <class F>
auto Observable<T>::Select(F selector) const -> Observable<std::decay_t<std::invoke_result_t<const F&, const T&>>> {
  using U = std::decay_t<std::invoke_result_t<const F&, const T&>>;
  Observable<T> source(source_);
  return Observable<U>::Create([source, selector](Observer<U> down) {
    return detail::Relay<U>(source, std::move(down),
                            [selector](detail::Sink<U>& s, const T& v) { s.Next(selector(v)); });
  });
}

template <class T>
Observable<T> Observable<T>::Skip(int count) const {
  Observable<T> source(source_);
  return Create([source, count](Observer<T> down) {
    // The counter belongs to this subscription's callback. With Skip(2) and the values 5, 6, 7, it
    // goes 2, 1, 0 and only 7 passes. A zero or negative count skips nothing.
    return detail::Relay<T>(source, std::move(down), [remaining = count](detail::Sink<T>& s, const T& v) mutable {
      if (remaining > 0) {
        --remaining;
        return;
      }
      s.Next(v);
    });
  });
}

template <class T>
Observable<T> Observable<T>::Take(int count) const {
  Observable<T> source(source_);
  return Create([source, count](Observer<T> down) {
    // Nothing would ever bring the counter to zero from here, so the end is sent directly and the
    // source is not subscribed to at all.
    if (count <= 0) {
      down.onCompleted();
      return Disposable();
    }
    return detail::Relay<T>(source, std::move(down), [remaining = count](detail::Sink<T>& s, const T& v) mutable {
      if (remaining <= 0) return;
      // Counted before delivery, so a value published from inside Next() sees the reduced count
      // and cannot exceed the limit.
      --remaining;
      s.Next(v);
      // With Take(2), if the first value's observer publishes the second, the nested call
      // completes the sink; the outer call then also finds 0 here, and its Completed() is ignored
      // because the sink has stopped.
      if (remaining == 0) s.Completed();
    });
  });
}

template <class T>
Observable<T> Observable<T>::First() const {
  return First([](const T&) { return true; });
}

template <class T>
template <class P>
Observable<T> Observable<T>::First(P predicate) const {
  Observable<T> source(source_);
  return Create([source, predicate](Observer<T> down) {
    // Completed() after the match stops the sink and disposes the upstream. The completion handler
    // therefore reports a failure only when no match has ended the sink; otherwise Error() does
    // nothing.
    return detail::Relay<T>(
        source, std::move(down),
        [predicate](detail::Sink<T>& s, const T& v) {
          if (!predicate(v)) return;
          s.Next(v);
          s.Completed();
        },
        [](detail::Sink<T>& s) { s.Error(detail::NoElements()); });
  });
}

template <class T>
Observable<T> Observable<T>::DistinctUntilChanged() const {
  Observable<T> source(source_);
  return Create([source](Observer<T> down) {
    return detail::Relay<T>(source, std::move(down),
                            [last = std::optional<T>()](detail::Sink<T>& s, const T& v) mutable {
                              // Only the directly preceding value counts: 1, 1, 2, 1 comes out as
                              // 1, 2, 1. The first value always passes, since there is nothing to
                              // compare it with.
                              if (last && ReactiveEquality<T>::Equals(*last, v)) return;
                              // Stored before delivery, so a value published from inside Next() is
                              // compared with this one.
                              last = v;
                              s.Next(v);
                            });
  });
}

template <class T>
Observable<ValuePair<T>> Observable<T>::Pairwise() const {
  Observable<T> source(source_);
  return Observable<ValuePair<T>>::Create([source](Observer<ValuePair<T>> down) {
    return detail::Relay<ValuePair<T>>(
        source, std::move(down), [previous = std::optional<T>()](detail::Sink<ValuePair<T>>& s, const T& v) mutable {
          // The first value is only remembered: 1, 4, 9 gives (1, 4) and (4, 9), and a stream of a
          // single value completes without a pair.
          if (!previous) {
            previous = v;
            return;
          }
          // Updated before publishing, so a value published from inside sees this one as previous.
          ValuePair<T> pair{std::move(*previous), v};
          previous = v;
          s.Next(pair);
        });
  });
}

/* COMBINING */

template <class T>
template <class U, class F>
auto Observable<T>::CombineLatest(Observable<U> other, F selector) const
    -> Observable<std::decay_t<std::invoke_result_t<const F&, const T&, const U&>>> {
  using R = std::decay_t<std::invoke_result_t<const F&, const T&, const U&>>;
  Observable<T> left(source_);
  return Observable<R>::Create([left, right = std::move(other), selector](Observer<R> down) {
    struct State {
      std::optional<T> a;
      std::optional<U> b;
      int completed = 0;
    };
    auto sink = std::make_shared<detail::Sink<R>>(std::move(down));
    // Shared by the callbacks of both sides, and new for each subscription. A side's latest value
    // stays in use after that side has completed.
    auto st = std::make_shared<State>();
    // A side that ends without a value means nothing can ever be combined.
    auto sideCompleted = [sink, st](bool hadValue) {
      // When both sides had values, the first completion only raises the count to 1 and the second
      // ends the result. A side without a value ends it immediately, which also disposes the other
      // side.
      if (!hadValue || ++st->completed == 2) sink->Completed();
    };
    // The left side is subscribed first. If both replay a value inside Subscribe, say 1 and 10,
    // the left one finds no partner yet and only selector(1, 10) is published, from the right
    // side's callback.
    sink->AddUpstream(left.Subscribe(
        [sink, st, selector](const T& v) {
          st->a = v;
          if (st->b) sink->Next(selector(*st->a, *st->b));
        },
        [sink](std::exception_ptr e) { sink->Error(std::move(e)); },
        [st, sideCompleted] { sideCompleted(st->a.has_value()); }));
    // This runs even if the left side has already ended the sink; AddUpstream then disposes the
    // new subscription.
    sink->AddUpstream(right.Subscribe(
        [sink, st, selector](const U& v) {
          st->b = v;
          if (st->a) sink->Next(selector(*st->a, *st->b));
        },
        [sink](std::exception_ptr e) { sink->Error(std::move(e)); },
        [st, sideCompleted] { sideCompleted(st->b.has_value()); }));
    return sink->AsDisposable();
  });
}

/* TIME */

template <class T>
Observable<T> Observable<T>::ThrottleFirst(double seconds) const {
  Observable<T> source(source_);
  return Create([source, seconds](Observer<T> down) {
    return detail::Relay<T>(source, std::move(down),
                            [seconds, open = std::optional<double>()](detail::Sink<T>& s, const T& v) mutable {
                              double now = detail::Now();
                              // `open` is the time at which values may pass again. With 1 second,
                              // a value at 0 passes and sets it to 1, one at 0.5 is dropped
                              // without extending the wait, and one at 1 passes and sets it to 2.
                              // No poll is needed, as time is checked only when a value arrives.
                              if (open && now + detail::kDueTolerance < *open) return;
                              open = now + seconds;
                              s.Next(v);
                            });
  });
}

template <class T>
Observable<T> Observable<T>::Throttle(double seconds) const {
  Observable<T> source(source_);
  return Create([source, seconds](Observer<T> down) {
    struct State {
      std::optional<T> pending;
      double due = 0;
      int64_t frame = 0;
      bool polling = false;
    };
    auto sink = std::make_shared<detail::Sink<T>>(std::move(down));
    auto st = std::make_shared<State>();
    // A failure goes through at once and the pending value is lost with it, because the poll then
    // finds the sink stopped. Completion sends the pending value first.
    sink->AddUpstream(source.Subscribe(
        [sink, st, seconds](const T& v) {
          st->pending = v;
          st->due = detail::Now() + seconds;
          st->frame = detail::FrameNow();
          // One poll serves the whole burst; later values only replace `pending` and move the due
          // time. With 0.5 seconds and values at 0 and 0.3, the due time moves from 0.5 to 0.8, so
          // the poll at 0.5 keeps waiting and only the second value goes out.
          if (st->polling) return;
          st->polling = true;
          FrameLoop::Current().Schedule(Phase::Update, [sink, st] {
            if (sink->IsStopped()) return true;
            // The frame check keeps a wait of 0 seconds from firing in the frame of the latest
            // value. The tolerance absorbs rounding: ten frames of 0.1 add up to slightly less
            // than 1.
            if (detail::FrameNow() <= st->frame || detail::Now() + detail::kDueTolerance < st->due) return false;
            // The flag and the pending value are cleared before delivery, so a value published
            // from inside Next() starts a new wait with its own poll.
            st->polling = false;
            T value = std::move(*st->pending);
            st->pending.reset();
            sink->Next(value);
            return true;
          });
        },
        [sink](std::exception_ptr e) { sink->Error(std::move(e)); },
        [sink, st] {
          // The last value of an unfinished burst still goes out before the end.
          if (st->pending) {
            T value = std::move(*st->pending);
            st->pending.reset();
            sink->Next(value);
          }
          sink->Completed();
        }));
    return sink->AsDisposable();
  });
}

template <class T>
Observable<T> Observable<T>::Delay(double seconds) const {
  Observable<T> source(source_);
  return Create([source, seconds](Observer<T> down) {
    auto sink = std::make_shared<detail::Sink<T>>(std::move(down));
    // Polls of one phase run in the order they were scheduled, so values keep their order.
    auto later = [sink, seconds](std::function<void()> deliver) {
      double due = detail::Now() + seconds;
      int64_t frame = detail::FrameNow();
      FrameLoop::Current().Schedule(Phase::Update, [sink, due, frame, deliver = std::move(deliver)] {
        if (sink->IsStopped()) return true;
        if (detail::FrameNow() <= frame || detail::Now() + detail::kDueTolerance < due) return false;
        deliver();
        return true;
      });
    };
    // The value is copied into the closure because the reference is good only during this call.
    // Failures are not delayed: they stop the sink, and the values still waiting are dropped by
    // their polls.
    sink->AddUpstream(source.Subscribe([sink, later](const T& v) { later([sink, v] { sink->Next(v); }); },
                                       [sink](std::exception_ptr e) { sink->Error(std::move(e)); },
                                       [sink, later] { later([sink] { sink->Completed(); }); }));
    return sink->AsDisposable();
  });
}

/* TASKS */

template <class T>
Task<T> Observable<T>::ToTask(CancellationToken ct) const {
  if (ct.IsCancellationRequested()) return FromCanceled<T>();
  struct State {
    TaskCompletionSource<T> tcs;
    Disposable subscription;
    CancellationRegistration registration;
    bool done = false;
    // Ends the subscription and the registration; false when already ended.
    bool End() {
      // Value, failure, completion and cancellation all pass through here, and the first one
      // decides the task. The flag is set before disposing, so a nested call returns false.
      if (done) return false;
      done = true;
      subscription.Dispose();
      registration.Dispose();
      return true;
    }
  };
  auto st = std::make_shared<State>();
  // Taken before subscribing, since the source may settle the task inside Subscribe.
  Task<T> task = st->tcs.GetTask();
  Disposable subscription = Subscribe(
      [st](const T& v) {
        // End() disposes the subscription, which can destroy this callback and its captured `st`
        // while it is running; the local copy keeps the state alive until the task is settled.
        auto keep = st;
        // Copied before End(), because ending the subscription may release what `v` refers to.
        T value = v;
        if (keep->End()) keep->tcs.TrySetResult(std::move(value));
      },
      [st](std::exception_ptr e) {
        auto keep = st;
        if (keep->End()) keep->tcs.TrySetException(std::move(e));
      },
      [st] {
        auto keep = st;
        if (keep->End()) keep->tcs.TrySetException(detail::NoElements());
      });
  // If the source delivered or ended inside Subscribe, End() ran while st->subscription was still
  // empty, so the real handle has to be disposed here.
  if (st->done) {
    subscription.Dispose();
    return task;
  }
  // Stored before the token is registered, so a cancellation finds a subscription to end.
  st->subscription = subscription;
  // Weak, so that the registration alone does not keep the state and its subscription alive.
  std::weak_ptr<State> weak = st;
  st->registration = ct.Register([weak] {
    auto s = weak.lock();
    if (s && s->End()) s->tcs.TrySetCanceled();
  });
  return task;
}

/* STREAMS FROM TIME AND FROM SEVERAL STREAMS */

struct Observables {
  // 0 once `dueSeconds` after the subscription, then completion.
  static Observable<int64_t> Timer(double dueSeconds) { return MakeTimer(dueSeconds, std::nullopt); }
  // 0 at `dueSeconds`, then 1, 2, ... every `periodSeconds`.
  static Observable<int64_t> Timer(double dueSeconds, double periodSeconds) {
    return MakeTimer(dueSeconds, periodSeconds);
  }
  // 0, 1, 2, ... every `periodSeconds`, the first one period after the subscription.
  static Observable<int64_t> Interval(double periodSeconds) { return MakeTimer(periodSeconds, periodSeconds); }

  // 0, 1, 2, ... at every Update from the next one on.
  static Observable<int64_t> EveryUpdate() {
    return Observable<int64_t>::Create([](Observer<int64_t> down) {
      auto sink = std::make_shared<detail::Sink<int64_t>>(std::move(down));
      FrameLoop::Current().Schedule(Phase::Update, [sink, count = int64_t{0}]() mutable {
        if (sink->IsStopped()) return true;
        sink->Next(count++);
        // Checked again after delivery, so a subscription disposed from inside the observer ends
        // its poll now instead of a frame later.
        return sink->IsStopped();
      });
      return sink->AsDisposable();
    });
  }

  // Every value of every stream; completes when all have completed.
  template <class T>
  static Observable<T> Merge(std::vector<Observable<T>> sources) {
    return Observable<T>::Create([sources = std::move(sources)](Observer<T> down) {
      auto sink = std::make_shared<detail::Sink<T>>(std::move(down));
      // With no streams, no completion would ever arrive to count down, so the result ends here.
      if (sources.empty()) {
        sink->Completed();
        return sink->AsDisposable();
      }
      // Starts at the full number before the first Subscribe, so a stream that completes inside it
      // cannot end the merge early: with two streams the count only drops to 1. One failure ends
      // the whole merge, and the sink disposes the other streams.
      auto remaining = std::make_shared<size_t>(sources.size());
      for (auto& source : sources) {
        sink->AddUpstream(source.Subscribe([sink](const T& v) { sink->Next(v); },
                                           [sink](std::exception_ptr e) { sink->Error(std::move(e)); },
                                           [sink, remaining] {
                                             if (--*remaining == 0) sink->Completed();
                                           }));
      }
      return sink->AsDisposable();
    });
  }
  // T comes from the first argument; the others are converted to Observable<T>.
  template <class T, class... More>
  static Observable<T> Merge(Observable<T> first, const More&... more) {
    return Merge(std::vector<Observable<T>>{std::move(first), Observable<T>(more)...});
  }

  template <class A, class B, class F>
  static auto CombineLatest(Observable<A> a, Observable<B> b, F selector) {
    return a.CombineLatest(std::move(b), std::move(selector));
  }

 private:
  static Observable<int64_t> MakeTimer(double dueSeconds, std::optional<double> periodSeconds) {
    return Observable<int64_t>::Create([dueSeconds, periodSeconds](Observer<int64_t> down) {
      auto sink = std::make_shared<detail::Sink<int64_t>>(std::move(down));
      // Measured from the subscription, not from the call that made the stream, so each subscriber
      // has its own timer and its own count from 0.
      double due = detail::Now() + dueSeconds;
      int64_t frame = detail::FrameNow();
      FrameLoop::Current().Schedule(Phase::Update, [sink, due, frame, periodSeconds, count = int64_t{0}]() mutable {
        if (sink->IsStopped()) return true;
        if (detail::FrameNow() <= frame || detail::Now() + detail::kDueTolerance < due) return false;
        sink->Next(count++);
        if (!periodSeconds) {
          sink->Completed();
          return true;
        }
        // Advanced from the previous due time rather than from now, so late frames cause no drift.
        // With due time and period 1, a first frame at 3.5 publishes 0 and sets 2; the next two
        // frames publish 1 and 2, after which the timer waits for 4.
        due += *periodSeconds;
        return sink->IsStopped();
      });
      return sink->AsDisposable();
    });
  }
};

// Defined below Observables because its body names that struct, which must already be declared.
template <class T>
Observable<T> Observable<T>::Merge(Observable<T> other) const {
  return Observables::Merge(std::vector<Observable<T>>{Observable<T>(source_), std::move(other)});
}

}  // namespace engine

#pragma once
// Subjects: streams that code publishes to by hand. A class keeps its subject private
// and exposes it read-only through an On…AsObservable() method.
//
//   class Dialog {
//    public:
//     engine::Observable<engine::Unit> OnClosedAsObservable() const { return onClosed_.AsObservable(); }
//    private:
//     engine::Subject<engine::Unit> onClosed_;     // onClosed_.OnNext() publishes
//   };
//
// - Subject<T>: delivers to the subscribers present when a value is published. One
//   added during a publish first hears the next value; one disposed during a publish
//   hears nothing more. An observer's exception propagates to the publisher (later
//   subscribers of that value are not called).
// - BehaviorSubject<T>: also hands its latest value to each new subscriber.
// - ReplaySubject<T>: hands the last `bufferSize` values to each new subscriber.
// After OnCompleted/OnError a subject publishes nothing more, and a new subscriber
// hears the end at once. The subject's state lives as long as the subject or any
// stream made from it. Main thread only.

#include "engine/Reactive/Observable.h"

#include <concepts>
#include <cstddef>
#include <deque>
#include <limits>

namespace engine {

namespace detail {

// The state a subject's handle and its subscriptions share.
template <class T>
class SubjectCore : public ObserverList<T>, public ObservableSource<T> {
 public:
  Disposable Subscribe(Observer<T> observer) override {
    if (EndFor(observer)) return {};
    return Disposable(this->Add(std::move(observer)));
  }
  virtual void OnNext(const T& value) {
    if (ended_) return;
    this->ForEach([&](Observer<T>& o) { o.onNext(value); });
  }
  void OnError(std::exception_ptr error) {
    if (ended_) return;
    ended_ = true;
    error_ = error;
    DetachAtExit detach(*this);
    this->ForEach([&](Observer<T>& o) { o.onError(error); });
  }
  void OnCompleted() {
    if (ended_) return;
    ended_ = true;
    DetachAtExit detach(*this);
    this->ForEach([&](Observer<T>& o) { o.onCompleted(); });
  }
  bool Ended() const { return ended_; }

 protected:
  // Tells a subscriber that came after the end; true when it did.
  bool EndFor(Observer<T>& observer) {
    if (!ended_) return false;
    if (error_) {
      observer.onError(error_);
    } else {
      observer.onCompleted();
    }
    return true;
  }
  // Subscribes, then replays through replay(observer); a replay that throws ends the
  // new subscription before the exception goes on to the caller.
  template <class F>
  Disposable SubscribeWithReplay(Observer<T> observer, F replay) {
    auto node = this->Add(std::move(observer));
    try {
      this->ForOne(node, replay);
    } catch (...) {
      node->Dispose();
      throw;
    }
    return Disposable(node);
  }

 private:
  struct DetachAtExit {
    explicit DetachAtExit(SubjectCore& c) : core(c) {}
    ~DetachAtExit() { core.DetachAll(); }
    SubjectCore& core;
  };
  bool ended_ = false;
  std::exception_ptr error_;
};

template <class T>
class BehaviorCore final : public SubjectCore<T> {
 public:
  explicit BehaviorCore(T value) : value_(std::move(value)) {}
  Disposable Subscribe(Observer<T> observer) override {
    if (this->EndFor(observer)) return {};
    T current = value_;
    return this->SubscribeWithReplay(std::move(observer), [&](ObserverNode<T>& node) {
      if (node.active) node.observer.onNext(current);
    });
  }
  void OnNext(const T& value) override {
    if (this->Ended()) return;
    value_ = value;
    SubjectCore<T>::OnNext(value);
  }
  const T& Value() const { return value_; }

 private:
  T value_;
};

template <class T>
class ReplayCore final : public SubjectCore<T> {
 public:
  explicit ReplayCore(size_t bufferSize) : bufferSize_(bufferSize) {}
  Disposable Subscribe(Observer<T> observer) override {
    // A copy: a replayed observer may publish more.
    std::deque<T> replay = buffer_;
    if (this->Ended()) {
      for (auto& v : replay) observer.onNext(v);
      this->EndFor(observer);
      return {};
    }
    return this->SubscribeWithReplay(std::move(observer), [&](ObserverNode<T>& node) {
      for (auto& v : replay) {
        if (!node.active) return;
        node.observer.onNext(v);
      }
    });
  }
  void OnNext(const T& value) override {
    if (this->Ended()) return;
    if (bufferSize_ > 0) {
      buffer_.push_back(value);
      if (buffer_.size() > bufferSize_) buffer_.pop_front();
    }
    SubjectCore<T>::OnNext(value);
  }

 private:
  size_t bufferSize_;
  std::deque<T> buffer_;
};

}  // namespace detail

template <class T>
class Subject : public Observable<T> {
 public:
  Subject() : Observable<T>(std::make_shared<detail::SubjectCore<T>>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;
  Subject(Subject&&) noexcept = default;
  Subject& operator=(Subject&&) noexcept = default;

  void OnNext(const T& value) { Core().OnNext(value); }
  void OnNext() requires std::same_as<T, Unit> { Core().OnNext(Unit{}); }
  void OnError(std::exception_ptr error) { Core().OnError(std::move(error)); }
  void OnCompleted() { Core().OnCompleted(); }
  bool HasObservers() const { return Core().HasObservers(); }

 protected:
  explicit Subject(std::shared_ptr<detail::SubjectCore<T>> core) : Observable<T>(std::move(core)) {}
  detail::SubjectCore<T>& Core() const { return static_cast<detail::SubjectCore<T>&>(*this->source_); }
};

template <class T>
class BehaviorSubject final : public Subject<T> {
 public:
  explicit BehaviorSubject(T initial) : Subject<T>(std::make_shared<detail::BehaviorCore<T>>(std::move(initial))) {}
  BehaviorSubject(BehaviorSubject&&) noexcept = default;
  BehaviorSubject& operator=(BehaviorSubject&&) noexcept = default;

  const T& Value() const { return Behavior().Value(); }

 private:
  detail::BehaviorCore<T>& Behavior() const { return static_cast<detail::BehaviorCore<T>&>(this->Core()); }
};

template <class T>
class ReplaySubject final : public Subject<T> {
 public:
  explicit ReplaySubject(size_t bufferSize = std::numeric_limits<size_t>::max())
      : Subject<T>(std::make_shared<detail::ReplayCore<T>>(bufferSize)) {}
  ReplaySubject(ReplaySubject&&) noexcept = default;
  ReplaySubject& operator=(ReplaySubject&&) noexcept = default;
};

}  // namespace engine

#pragma once
// ReactiveProperty<T>: a value that publishes its changes. A new subscriber hears the
// current value at once, then every change; setting a value equal to the current one
// publishes nothing (equality from ReactiveEquality<T>: texts and numbers by value,
// shared records by identity), and SetAndNotify publishes even an equal value.
//
//   engine::ReactiveProperty<bool> isBackground{false};
//   engine::ReadOnlyReactiveProperty<bool> view = isBackground;   // a read-only view
//   view.Subscribe([](bool b) { ... });    // hears false now
//   isBackground.SetValue(true);           // hears true
//   isBackground.SetValue(true);           // nothing
//
// The comparison can be given per property: ReactiveProperty<T>(initial, equals).
// Views share the property's state and stay valid after the property is gone (they
// then keep the last value and publish nothing more). Main thread only.

#include "engine/Reactive/Observable.h"

#include <concepts>
#include <cstdint>
#include <functional>

namespace engine {

namespace detail {

template <class T>
class PropertyCore final : public ObserverList<T>, public ObservableSource<T> {
 public:
  using Equality = std::function<bool(const T&, const T&)>;

  PropertyCore(T value, Equality equals) : value_(std::move(value)), equals_(std::move(equals)) {}

  Disposable Subscribe(Observer<T> observer) override {
    auto node = this->Add(std::move(observer));
    T current = value_;  // a copy: the newcomer may set the property while it hears the value
    try {
      this->ForOne(node, [&](ObserverNode<T>& n) {
        if (n.active) n.observer.onNext(current);
      });
    } catch (...) {
      node->Dispose();
      throw;
    }
    return Disposable(node);
  }

  const T& Value() const { return value_; }
  void Set(T value, bool force) {
    if (!force && (equals_ ? equals_(value_, value) : ReactiveEquality<T>::Equals(value_, value))) return;
    value_ = value;
    const uint64_t version = ++version_;
    // An observer that sets the property again has already published the newer value
    // to everyone; the rest of this walk would hand them a stale one, so it stops.
    this->ForEach([&](Observer<T>& o) {
      o.onNext(value);
      return version_ == version;
    });
  }

 private:
  T value_;
  Equality equals_;
  uint64_t version_ = 0;
};

}  // namespace detail

template <class T>
class ReadOnlyReactiveProperty : public Observable<T> {
 public:
  // An empty view; Value() on it is an InvalidOperationException.
  ReadOnlyReactiveProperty() = default;

  const T& Value() const { return Core().Value(); }

 protected:
  explicit ReadOnlyReactiveProperty(std::shared_ptr<detail::PropertyCore<T>> core) : Observable<T>(std::move(core)) {}
  detail::PropertyCore<T>& Core() const {
    if (!this->source_) throw InvalidOperationException("Value of an empty ReadOnlyReactiveProperty");
    return static_cast<detail::PropertyCore<T>&>(*this->source_);
  }
};

template <class T>
class ReactiveProperty final : public ReadOnlyReactiveProperty<T> {
 public:
  using Equality = typename detail::PropertyCore<T>::Equality;

  ReactiveProperty() requires std::default_initializable<T> : ReactiveProperty(T{}) {}
  // `equals` replaces ReactiveEquality<T> for this property.
  explicit ReactiveProperty(T initial, Equality equals = {})
      : ReadOnlyReactiveProperty<T>(std::make_shared<detail::PropertyCore<T>>(std::move(initial), std::move(equals))) {}
  ReactiveProperty(const ReactiveProperty&) = delete;
  ReactiveProperty& operator=(const ReactiveProperty&) = delete;
  ReactiveProperty(ReactiveProperty&&) noexcept = default;
  ReactiveProperty& operator=(ReactiveProperty&&) noexcept = default;

  // Publishes when the value differs from the current one.
  void SetValue(T value) { this->Core().Set(std::move(value), false); }
  // Publishes even when the value equals the current one.
  void SetAndNotify(T value) { this->Core().Set(std::move(value), true); }

  ReadOnlyReactiveProperty<T> AsReadOnly() const { return *this; }
  bool HasObservers() const { return this->Core().HasObservers(); }
};

}  // namespace engine

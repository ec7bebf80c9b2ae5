#pragma once
// Broker: the app-wide message bus, keyed by message type. Publishing is synchronous:
// every receiver of that type has heard the message when Publish returns.
//
//   struct AreaChanged { std::string areaId; };
//   engine::Broker::Receive<AreaChanged>()
//       .Subscribe([](const AreaChanged& m) { ... })
//       .AddTo(disposables);
//   engine::Broker::Publish(AreaChanged{"lobby"});
//
// Receive<T>() is lazy: the stream finds the channel of T when it is subscribed, so a
// stream obtained before Clear() reaches the new channel. A message type is
// its exact type (no base classes); a message with no receivers goes nowhere.
// Clear() drops every channel and ends every subscription: when the app stops, or when a
// test scope starts afresh.
// Main thread only.

#include "engine/Reactive/Subject.h"

#include <memory>
#include <type_traits>
#include <typeindex>

namespace engine {

class Broker {
 public:
  template <class T>
  static void Publish(const T& message) {
    using M = std::decay_t<T>;
    auto channel = std::static_pointer_cast<detail::SubjectCore<M>>(Find(typeid(M)));
    if (channel) channel->OnNext(message);
  }

  template <class T>
  static Observable<T> Receive() {
    return Observable<T>::Create([](Observer<T> observer) {
      auto& slot = Slot(typeid(T));
      if (!slot) slot = std::make_shared<detail::SubjectCore<T>>();
      auto channel = std::static_pointer_cast<detail::SubjectCore<T>>(slot);
      return channel->Subscribe(std::move(observer));
    });
  }

  static void Clear();

 private:
  static std::shared_ptr<void> Find(std::type_index type);
  static std::shared_ptr<void>& Slot(std::type_index type);
};

}  // namespace engine

#pragma once
// Test helper of engine/Reactive: records every value a reactive property publishes.
//
//   auto heard = engine::reactivetest::Listen(repository.OnUpdateUsername());
//   EXPECT_EQ(heard->values, (std::vector<std::string>{"", "Mika"}));
//
// Tests only; the subscription ends with the returned record.

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/ReactiveProperty.h"

#include <memory>
#include <vector>

namespace engine::reactivetest {

template <class T>
struct Heard {
  std::vector<T> values;
  Disposable subscription;
  ~Heard() { subscription.Dispose(); }
};

template <class T>
std::shared_ptr<Heard<T>> Listen(const ReadOnlyReactiveProperty<T>& stream) {
  auto heard = std::make_shared<Heard<T>>();
  heard->subscription = stream.Subscribe([h = heard.get()](const T& v) { h->values.push_back(v); });
  return heard;
}

}  // namespace engine::reactivetest

// Publishing cost of the reactive layer: one Subject value delivered to 100
// subscribers, and the same through a ReactiveProperty and a Where/Select chain.
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Times delivery alone in the first three benchmarks: sources and subscribers are built before the
// timed loop, so an iteration is one publish. Their callbacks add to a local sum by reference, so
// it must outlive every publish. The last benchmark sends no value and times the subscription
// itself.
constexpr int kSubscribers = 100;

void BM_SubjectPublishTo100(benchmark::State& state) {
  engine::Subject<int> subject;
  int64_t sum = 0;
  std::vector<engine::Disposable> subs;
  for (int i = 0; i < kSubscribers; ++i) subs.push_back(subject.Subscribe([&sum](int v) { sum += v; }));
  int value = 0;
  for (auto _ : state) {
    subject.OnNext(++value);
    benchmark::DoNotOptimize(sum);
  }
  // Rate plus invert yields elapsed seconds per delivery: 1000 iterations make 100,000 deliveries,
  // and over 0.5 ms that is 5e-9, printed as 5n.
  state.counters["ns_per_subscriber"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSubscribers,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SubjectPublishTo100);

void BM_ReactivePropertySetTo100(benchmark::State& state) {
  engine::ReactiveProperty<int> prop(0);
  int64_t sum = 0;
  for (int i = 0; i < kSubscribers; ++i) prop.Subscribe([&sum](int v) { sum += v; });
  int value = 0;
  for (auto _ : state) {
    // The value differs from the last on each pass, so a property that skips equal values would
    // still publish.
    prop.SetValue(++value);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReactivePropertySetTo100);

void BM_SubjectWhereSelectTo100(benchmark::State& state) {
  engine::Subject<int> subject;
  int64_t sum = 0;
  // Disposed at the end, as the app's subscriptions are by their owners.
  std::vector<engine::Disposable> subscriptions;
  // Each subscriber gets its own chain, so filter and projection run 100 times per value; value 3
  // passes and adds 6 a subscriber, 600 in all.
  for (int i = 0; i < kSubscribers; ++i) {
    subscriptions.push_back(subject.AsObservable()
                                .Where([](int v) { return v >= 0; })
                                .Select([](int v) { return v * 2; })
                                .Subscribe([&sum](int v) { sum += v; }));
  }
  int value = 0;
  for (auto _ : state) {
    subject.OnNext(++value);
    benchmark::DoNotOptimize(sum);
  }
  for (auto& s : subscriptions) s.Dispose();
}
BENCHMARK(BM_SubjectWhereSelectTo100);

void BM_SubscribeAndDispose(benchmark::State& state) {
  engine::Subject<int> subject;
  for (auto _ : state) {
    // Disposed in the same iteration, so subscriptions don't pile up and slow later passes.
    auto sub = subject.Subscribe([](int) {});
    sub.Dispose();
  }
}
BENCHMARK(BM_SubscribeAndDispose);

}  // namespace

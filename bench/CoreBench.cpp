// Frame dispatch and task overheads.
#include "engine/Async/Task.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

struct Counter : engine::Behaviour {
  void OnUpdate() override { ++ticks; }
  int ticks = 0;
};

// The update dispatch of one frame to n behaviours; the counter reports nanoseconds per
// behaviour. Only the dispatch is timed: two Update handlers, ordered just before and just
// after the scene manager's dispatch, take the clock, so the frame's other phases, the
// fixed steps, the loads and the deferred destroys stay out of the figure.
void BM_FrameLoopDispatch(benchmark::State& state) {
  engine::testing::TestLoop loop;
  const int n = static_cast<int>(state.range(0));
  auto* root = engine::SceneObject::Create("Root");
  for (int i = 0; i < n; ++i) engine::SceneObject::Create("B", root)->AddComponent<Counter>();
  engine::testing::RunFrames(1);  // OnStart for all
  using Steady = std::chrono::steady_clock;
  Steady::time_point before;
  Steady::time_point after;
  // The scene manager dispatches at order -100, after its loads at -200.
  const auto start = loop.Loop().AddHandler(engine::Phase::Update, [&before] { before = Steady::now(); }, -150);
  const auto stop = loop.Loop().AddHandler(engine::Phase::Update, [&after] { after = Steady::now(); }, -99);
  for (auto _ : state) {
    engine::testing::RunFrames(1);
    state.SetIterationTime(std::chrono::duration<double>(after - before).count());
  }
  loop.Loop().RemoveHandler(start);
  loop.Loop().RemoveHandler(stop);
  // Per behaviour: the benchmark's time per iteration divided by n.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_FrameLoopDispatch)->Arg(10000)->UseManualTime();

engine::Task<int> Completed(int v) { co_return v; }

// Creating a task that completes at once and awaiting it, inside one running task.
void BM_CompletedTaskCreateAndAwait(benchmark::State& state) {
  int sum = 0;
  // Awaited at once: the loop runs to the end inside this call.
  auto outer = [&state, &sum]() -> engine::Task<int> {
    for (auto _ : state) {
      auto completed = Completed(1);
      sum += co_await completed;
    }
    co_return sum;
  }();
  benchmark::DoNotOptimize(outer.Result());
}
BENCHMARK(BM_CompletedTaskCreateAndAwait);

}  // namespace

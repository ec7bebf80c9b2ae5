#pragma once
// RunToEnd: runs a test loop's frames until a task ends (at most 30 s of real time),
// for benchmarks that time whole asynchronous operations.

#include "engine/Async/Task.h"
#include "engine/Core/Testing.h"

#include <chrono>

namespace bench {

template <class T>
bool RunToEnd(engine::testing::TestLoop& loop, const engine::Task<T>& task) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!task.IsCompleted() && std::chrono::steady_clock::now() < limit) loop.Loop().RunFrame();
  return task.Status() == engine::TaskStatus::Succeeded;
}

}  // namespace bench

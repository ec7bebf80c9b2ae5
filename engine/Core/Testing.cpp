/*
 * Steps the current FrameLoop for tests while moving a manual clock. A TestLoop enters itself in
 * g_testLoop, where the stepping functions find the clock, and restores the previous one when
 * destroyed, so nested loops must end in reverse order.
 */
#include "engine/Core/Testing.h"

#include <thread>

namespace engine::testing {
namespace {
TestLoop* g_testLoop = nullptr;
}

TestLoop::TestLoop(double frameSeconds)
    : clock_(std::make_shared<ManualClock>()), loop_(std::make_unique<FrameLoop>(clock_)),
      installation_(std::make_unique<FrameLoop::Installation>(loop_.get())), frameSeconds_(frameSeconds),
      previous_(g_testLoop) {
  g_testLoop = this;
}

TestLoop::~TestLoop() {
  g_testLoop = previous_;
  // The installation was given a raw pointer to the loop, so it goes first.
  installation_.reset();
  loop_.reset();
}

TestLoop* TestLoop::Current() { return g_testLoop; }

void RunFrames(int n, double dt) {
  auto* t = TestLoop::Current();
  for (int i = 0; i < n; ++i) {
    // A negative dt selects the loop's own frame time; 0 runs a frame with the clock standing
    // still.
    if (t) t->Clock().Advance(dt >= 0 ? dt : t->FrameSeconds());
    FrameLoop::Current().RunFrame();
  }
}

void AdvanceSeconds(double seconds) {
  auto* t = TestLoop::Current();
  if (!t) return;
  // The slack absorbs rounding: thirty steps of 1/30 s may add up to just under 1 and would
  // otherwise cost a 31st frame.
  double end = t->Clock().Now() + seconds - 1e-9;
  while (t->Clock().Now() < end) RunFrames(1);
}

bool RunUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    RunFrames(1);
  }
  // Checked once more so that a result of the last frame counts.
  return pred();
}

bool RunUntilReal(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (pred()) return true;
    RunFrames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return pred();
}

}  // namespace engine::testing

#pragma once
// Test helpers: a frame loop on a manual clock, installed as the current loop for
// the test's lifetime, and functions that step it.
//
//   engine::testing::TestLoop loop;               // in a test body or fixture
//   auto task = SomethingAsync(token);
//   engine::testing::RunFrames(3);                // three frames of 1/30 s
//   engine::testing::AdvanceSeconds(16);          // 16 s of frames, in microseconds
//   ASSERT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }));
//
// Work from real threads or sockets completes between frames: RunUntilReal waits
// on the wall clock (bounded) for those.

#include "engine/Core/Clock.h"
#include "engine/Core/FrameLoop.h"

#include <chrono>
#include <functional>
#include <memory>

namespace engine::testing {

class TestLoop {
 public:
  explicit TestLoop(double frameSeconds = 1.0 / 30.0);
  ~TestLoop();
  TestLoop(const TestLoop&) = delete;
  TestLoop& operator=(const TestLoop&) = delete;

  FrameLoop& Loop() { return *loop_; }
  ManualClock& Clock() { return *clock_; }
  double FrameSeconds() const { return frameSeconds_; }
  static TestLoop* Current();

 private:
  std::shared_ptr<ManualClock> clock_;
  std::unique_ptr<FrameLoop> loop_;
  std::unique_ptr<FrameLoop::Installation> installation_;
  double frameSeconds_;
  TestLoop* previous_;
};

// Advances the manual clock by one frame's time (or dt) and runs a frame, n times.
void RunFrames(int n = 1, double dt = -1);
// Runs frames until at least `seconds` of clock time have passed.
void AdvanceSeconds(double seconds);
// Runs frames until pred holds; false when it did not within maxFrames.
bool RunUntil(const std::function<bool()>& pred, int maxFrames = 10000);
// Like RunUntil, but lets wall-clock time pass between frames (for threads and
// sockets); false when pred did not hold within the limit.
bool RunUntilReal(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace engine::testing

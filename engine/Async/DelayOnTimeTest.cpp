#include "engine/Async/DelayOnTime.h"
#include "engine/Async/Waits.h"
#include "engine/Core/FrameLoop.h"

#include <gtest/gtest.h>

#include <chrono>

namespace engine {
namespace {

Task<void> WaitThenMark(bool onTime, double seconds, bool* done) {
  auto wait = onTime ? DelaySecondsOnTime(seconds) : DelaySeconds(seconds);
  co_await wait;
  *done = true;
}

// At one frame a second, a delay on time starts the frame it falls due in and ends
// there; a plain one ends in the frame that comes at the loop's pace. (Shorter than the
// loop's longest step of game time, a third of a second, so that the frame at the pace
// sees it due as well.)
TEST(DelayOnTimeTest, WakesTheFrameItFallsDueInWhereAPlainDelayWaitsForThePace) {
  using Steady = std::chrono::steady_clock;
  using std::chrono::milliseconds;
  for (const bool onTime : {true, false}) {
    SCOPED_TRACE(onTime ? "on time" : "plain");
    FrameLoop loop;
    FrameLoop::Installation current(&loop);
    loop.MutableTime().targetFrameRate = 1;
    Steady::time_point first, second;
    bool done = false;
    loop.AddHandler(Phase::Update, [&] {
      if (loop.Time().frameCount == 1) {
        first = Steady::now();
        WaitThenMark(onTime, 0.3, &done).Forget();
      } else {
        second = Steady::now();
      }
    });
    loop.Run(2);
    EXPECT_TRUE(done) << "the delay ends in the second frame either way";
    const auto gap = second - first;
    if (onTime) {
      EXPECT_GE(gap, milliseconds(295));
      EXPECT_LT(gap, milliseconds(800));
    } else {
      EXPECT_GE(gap, milliseconds(900));
    }
  }
}

}  // namespace
}  // namespace engine

#include "engine/Async/DelayOnTime.h"
#include "engine/Async/Waits.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Tween/ValueTween.h"

#include <gtest/gtest.h>

#include <chrono>

namespace engine {
namespace {

enum class Wait { OnTime, Plain, Tween };

Task<void> WaitThenMark(Wait kind, double seconds, bool* done) {
  if (kind == Wait::Tween) {
    auto value = std::make_shared<float>(0.f);
    auto tween = TweenTo<float>([value] { return *value; }, [value](float v) { *value = v; }, 1.f,
                                static_cast<float>(seconds));
    auto end = tween->AwaitCompletion();
    co_await end;
  } else {
    auto wait = kind == Wait::OnTime ? DelaySecondsOnTime(seconds) : DelaySeconds(seconds);
    co_await wait;
  }
  *done = true;
}

// At one frame a second, a delay on time (and the end of an awaited tween) starts the
// frame it falls due in and ends there; a plain delay ends in the frame that comes at
// the loop's pace. (Shorter than the loop's longest step of game time, a third of a
// second, so that the frame at the pace sees it due as well.)
TEST(DelayOnTimeTest, WakesTheFrameItFallsDueInWhereAPlainDelayWaitsForThePace) {
  using Steady = std::chrono::steady_clock;
  using std::chrono::milliseconds;
  for (const Wait kind : {Wait::OnTime, Wait::Tween, Wait::Plain}) {
    SCOPED_TRACE(kind == Wait::OnTime ? "on time" : kind == Wait::Tween ? "tween" : "plain");
    FrameLoop loop;
    FrameLoop::Installation current(&loop);
    loop.MutableTime().targetFrameRate = 1;
    Steady::time_point first, second;
    bool done = false;
    loop.AddHandler(Phase::Update, [&] {
      if (loop.Time().frameCount == 1) {
        first = Steady::now();
        WaitThenMark(kind, 0.3, &done).Forget();
      } else {
        second = Steady::now();
      }
    });
    loop.Run(2);
    EXPECT_TRUE(done) << "it ends in the second frame either way";
    const auto gap = second - first;
    if (kind == Wait::Plain) {
      EXPECT_GE(gap, milliseconds(900));
    } else {
      EXPECT_GE(gap, milliseconds(295));
      EXPECT_LT(gap, milliseconds(800));
    }
  }
}

}  // namespace
}  // namespace engine

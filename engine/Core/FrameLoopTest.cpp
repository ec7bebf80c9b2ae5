/*
 * Tests a FrameLoop's service lifetime, the order of work inside a frame, when posted work runs,
 * and how awaited work shortens the wait between frames. Each test records events or timestamps
 * and compares them with the expected sequence. Two tests use a ManualClock and need no real time
 * to pass, while the pacing test sleeps and measures with the steady clock. Where a test makes an
 * Installation, it is declared after its loop and so is destroyed before it.
 */
#include "engine/Core/FrameLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Shared because the service constructors and destructors below cannot reach a test's locals.
std::vector<std::string> events;

struct First {
  explicit First(FrameLoop&) { events.push_back("make first"); }
  ~First() { events.push_back("end first"); }
};
struct Second {
  explicit Second(FrameLoop& loop) : loop(loop) {
    // Requesting First here completes it before Second, so shutting down latest first must leave
    // it alive for Second's destructor.
    loop.Service<First>();
    events.push_back("make second");
  }
  // A service ending may still reach the loop and the services made before it.
  ~Second() {
    events.push_back(std::string("end second, first ") + (loop.FindService<First>() ? "alive" : "gone") +
                     (&FrameLoop::Current() == &loop ? ", loop current" : ""));
  }
  FrameLoop& loop;
};

TEST(FrameLoopTest, ServicesAreMadeOnceAndShutDownLatestFirstBeforeTheLoopGoes) {
  events.clear();
  {
    FrameLoop loop;
    Second& second = loop.Service<Second>();
    // A repeated request must return the same object; making another would also add events and
    // break the list below.
    EXPECT_EQ(&loop.Service<Second>(), &second);
    loop.ShutdownServices();
    EXPECT_EQ(events, (std::vector<std::string>{"make first", "make second", "end second, first alive, loop current",
                                                "end first"}));
    EXPECT_EQ(loop.FindService<First>(), nullptr);
    // After shutdown a lookup gives null but a creating request throws, so late code cannot bring
    // a service back.
    EXPECT_THROW(loop.Service<First>(), std::logic_error);
    // Emptied before the loop's destructor runs, so anything logged after this point shows up in
    // the check below.
    events.clear();
  }
  EXPECT_TRUE(events.empty()) << "the destructor does not shut down twice";
}

TEST(FrameLoopTest, TheRenderCallbackRunsLastInTheFrameAndAFailureDoesNotStopTheLoop) {
  FrameLoop loop(std::make_shared<ManualClock>());
  FrameLoop::Installation current(&loop);
  std::vector<std::string> seen;
  // Registered before the handler of order 100 yet expected after it: the order value decides, and
  // the render callback still follows 100000.
  loop.AddHandler(Phase::EndOfFrame, [&] { seen.push_back("late handler"); }, 100000);
  loop.AddHandler(Phase::EndOfFrame, [&] { seen.push_back("destroys"); }, 100);
  loop.Schedule(Phase::EndOfFrame, [&] {
    seen.push_back("wait");
    // False keeps the wait scheduled, so it logs once in each frame; the count of 2 below relies
    // on this.
    return false;
  });
  EXPECT_FALSE(loop.HasRenderCallback());
  int renders = 0;
  loop.SetRenderCallback([&] {
    seen.push_back("render");
    // Counts before throwing, so the failed second render is included and the third frame brings
    // the total to 3.
    if (++renders == 2) throw std::runtime_error("driver lost");
  });
  loop.RunFrame();
  EXPECT_EQ(seen, (std::vector<std::string>{"wait", "destroys", "late handler", "render"}));
  seen.clear();
  loop.RunFrame();
  loop.RunFrame();
  EXPECT_EQ(renders, 3);
  EXPECT_EQ(seen.back(), "render");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "wait"), 2);

  loop.SetRenderCallback({});
  loop.RunFrame();
  EXPECT_EQ(renders, 3);
}

// A network pump posts what it received so as not to publish inside its own delivery;
// that work must still reach this frame's Update.
TEST(FrameLoopTest, WorkPostedDuringInputRunsAtItsEndAndLaterWorkInTheNextFrame) {
  FrameLoop loop(std::make_shared<ManualClock>());
  FrameLoop::Installation current(&loop);
  std::vector<std::string> seen;
  std::function<void(std::string, std::string)> post = [&](std::string what, std::string then) {
    // what and then are copied because the work runs after post has returned. The follow-up is
    // posted with an empty successor, which ends the chain.
    loop.Post([&, what, then] {
      seen.push_back(what + " ran in " + std::to_string(loop.Time().frameCount));
      if (!then.empty()) post(then, "");
    });
  };
  const auto first = [&] { return loop.Time().frameCount == 1; };
  loop.AddHandler(Phase::Input, [&] {
    seen.push_back("pump");
    if (first()) post("from the pump", "from the pump's work");
  });
  loop.AddHandler(Phase::Input, [&] {
    if (first()) post("from a late input handler", "");
  }, 10);
  loop.Schedule(Phase::Input, [&] {
    post("from an input wait", "");
    // True ends the wait, so it posts in frame 1 only.
    return true;
  });
  loop.AddHandler(Phase::FixedStep, [&] { seen.push_back("fixed step"); });
  loop.AddHandler(Phase::Update, [&] {
    seen.push_back("update");
    if (first()) post("from update", "");
  });
  // The clock moves by exactly one fixed step before frame 1 and not at all before frame 2, so
  // "fixed step" is expected once.
  loop.MutableTime().fixedDeltaTime = 0.01;
  static_cast<ManualClock&>(loop.GetClock()).Advance(0.01);
  post("before the frame", "from the first drain");
  loop.RunFrame();
  EXPECT_EQ(seen, (std::vector<std::string>{"before the frame ran in 1", "pump", "from the first drain ran in 1",
                                            "from the pump ran in 1", "from an input wait ran in 1",
                                            "from a late input handler ran in 1", "fixed step", "update"}));
  seen.clear();
  loop.RunFrame();
  // Work posted while the end-of-input drain runs is not picked up by that drain; it waits for the
  // one that opens frame 2.
  EXPECT_EQ(seen, (std::vector<std::string>{"from the pump's work ran in 2", "from update ran in 2", "pump", "update"}));
}

// At one frame a second, a worker's awaited result starts the next frame early (after
// the quarter-period floor); a plain post waits for the frame's time.
TEST(FrameLoopTest, AwaitedWorkStartsTheNextFrameEarlyAndPlainPostsWaitForItsTime) {
  using Steady = std::chrono::steady_clock;
  using std::chrono::milliseconds;
  for (const bool awaited : {true, false}) {
    SCOPED_TRACE(awaited ? "awaited" : "plain");
    FrameLoop loop;
    FrameLoop::Installation current(&loop);
    // One frame a second makes the quarter-period floor 250 ms, so the 20 ms worker finishes well
    // before it.
    loop.MutableTime().targetFrameRate = 1;
    std::thread worker;
    Steady::time_point first, second;
    bool ran = false;
    loop.AddHandler(Phase::Update, [&] {
      if (loop.Time().frameCount == 1) {
        first = Steady::now();
        worker = std::thread([&loop, awaited, &ran] {
          std::this_thread::sleep_for(milliseconds(20));
          auto work = [&ran] { ran = true; };
          awaited ? loop.PostAwaited(work) : loop.Post(work);
        });
      } else {
        second = Steady::now();
      }
    });
    loop.Run(2);
    // Joined before the loop and ran, which the thread uses by reference, go out of scope.
    worker.join();
    EXPECT_TRUE(ran);
    const auto gap = second - first;
    if (awaited) {
      // The lower bound allows 10 ms below the 250 ms floor; the upper one stays clearly under the
      // full second.
      EXPECT_GE(gap, milliseconds(240));
      EXPECT_LT(gap, milliseconds(800));
    } else {
      EXPECT_GE(gap, milliseconds(900));
    }
  }
}

}  // namespace
}  // namespace engine

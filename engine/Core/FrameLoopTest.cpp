#include "engine/Core/FrameLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::string> events;

struct First {
  explicit First(FrameLoop&) { events.push_back("make first"); }
  ~First() { events.push_back("end first"); }
};
struct Second {
  explicit Second(FrameLoop& loop) : loop(loop) {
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
    EXPECT_EQ(&loop.Service<Second>(), &second);
    loop.ShutdownServices();
    EXPECT_EQ(events, (std::vector<std::string>{"make first", "make second", "end second, first alive, loop current",
                                                "end first"}));
    EXPECT_EQ(loop.FindService<First>(), nullptr);
    EXPECT_THROW(loop.Service<First>(), std::logic_error);
    events.clear();
  }
  EXPECT_TRUE(events.empty()) << "the destructor does not shut down twice";
}

TEST(FrameLoopTest, TheRenderCallbackRunsLastInTheFrameAndAFailureDoesNotStopTheLoop) {
  FrameLoop loop(std::make_shared<ManualClock>());
  FrameLoop::Installation current(&loop);
  std::vector<std::string> seen;
  loop.AddHandler(Phase::EndOfFrame, [&] { seen.push_back("late handler"); }, 100000);
  loop.AddHandler(Phase::EndOfFrame, [&] { seen.push_back("destroys"); }, 100);
  loop.Schedule(Phase::EndOfFrame, [&] {
    seen.push_back("wait");
    return false;
  });
  EXPECT_FALSE(loop.HasRenderCallback());
  int renders = 0;
  loop.SetRenderCallback([&] {
    seen.push_back("render");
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

}  // namespace
}  // namespace engine

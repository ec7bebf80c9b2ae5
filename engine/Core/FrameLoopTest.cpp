#include "engine/Core/FrameLoop.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine

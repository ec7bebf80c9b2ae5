/*
 * Checks that an installed window and the cursor state belong to one frame loop, by changing both
 * in a first loop and looking again in a second.
 */
#include "engine/App/DesktopWindow.h"

#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct CountingWindow : IDesktopWindow {
  int styled = 0;
  void ApplyAppWindowStyle() override { ++styled; }
};

TEST(DesktopWindowTest, EachLoopStartsHeadlessWithAFreeVisibleCursor) {
  // Held outside the loop's scope, so the window can still be inspected after the loop has ended.
  auto window = std::make_shared<CountingWindow>();
  {
    testing::TestLoop loop;
    EXPECT_EQ(DesktopWindow::Current().Window(), nullptr);
    DesktopWindow::Current().Install(window);
    ASSERT_EQ(DesktopWindow::Current().Window(), window.get());
    DesktopWindow::Current().Window()->ApplyAppWindowStyle();
    Input::SetCursorLockState(CursorLockMode::Locked);
    Input::SetCursorVisible(false);
    EXPECT_EQ(Input::cursorLockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Input::cursorVisible());
  }
  EXPECT_EQ(window->styled, 1);
  // Two owners while installed, this pointer and the DesktopWindow service; one is left once the
  // service goes with its loop.
  EXPECT_EQ(window.use_count(), 1) << "the loop let go of its window";

  testing::TestLoop next;
  EXPECT_EQ(DesktopWindow::Current().Window(), nullptr);
  EXPECT_EQ(Input::cursorLockState(), CursorLockMode::None);
  EXPECT_TRUE(Input::cursorVisible());
}

}  // namespace
}  // namespace engine

/*
 * Runs a real SDL window against a test frame loop and checks that pushed SDL events come out in
 * Input, Screen and Application. SetUp opens and installs the window, each test then runs frames
 * so that the installed pump reads what was pushed, and TearDown uninstalls before it drops its
 * reference.
 */
#include "engine/App/SdlWindow.h"

#include "engine/App/Application.h"
#include "engine/App/DesktopWindow.h"
#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/UI/Screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

// SDL's offscreen video driver: a real SDL window with a GL context, on no display.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this variable when its video side starts, so it has to be set before Open.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    window = SdlWindow::Open({200, 100, "test"}, &error);
    if (!window) GTEST_SKIP() << "no SDL window on the offscreen driver: " << error;
    window->Install();
  }
  void TearDown() override {
    if (window) window->Uninstall();
    window.reset();
    unsetenv("SDL_VIDEODRIVER");
  }
  static void Push(SDL_Event e) { SDL_PushEvent(&e); }
  // Declared before the window, so it is built first and destroyed last: Install and Uninstall
  // both need a living loop.
  testing::TestLoop loop;
  std::shared_ptr<SdlWindow> window;
};

TEST_F(SdlWindowTest, EventsReachInputScreenAndTheAppsQuitInTheSameFrame) {
  EXPECT_EQ(DesktopWindow::Current().Window(), window.get());
  EXPECT_EQ(Screen::width(), window->drawableWidth());
  EXPECT_EQ(Screen::height(), window->drawableHeight());

  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 10;
  press.button.y = 20;
  Push(press);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "é", sizeof text.text.text);
  Push(text);
  testing::RunFrames(1);
  EXPECT_TRUE(Input::BackKeyDown()) << "Escape is the back key, in the frame it was pressed";
  EXPECT_EQ(Input::inputString(), "é");
  // Window points with y down become drawable pixels with y up.
  const float scale = static_cast<float>(window->drawableHeight()) / 100.f;
  // With one pixel per point the drawable is 100 high and (10, 20) becomes (10, 80).
  EXPECT_EQ(Input::mousePosition(), (Vector2{10 * scale, static_cast<float>(window->drawableHeight()) - 20 * scale}));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

  EXPECT_FALSE(Application::Instance().QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  testing::RunFrames(1);
  EXPECT_TRUE(Application::Instance().QuitRequested()) << "closing the window is the app's own quit";
}

TEST_F(SdlWindowTest, UninstallLetsGoOfTheWindow) {
  window->Uninstall();
  EXPECT_EQ(DesktopWindow::Current().Window(), nullptr);
  // While installed, DesktopWindow owned the window too; a count of 1 leaves just the fixture's
  // pointer.
  EXPECT_EQ(window.use_count(), 1);
  testing::RunFrames(1);  // no pump runs for a window that is gone
}

}  // namespace
}  // namespace engine

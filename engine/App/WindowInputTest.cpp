/*
 * Feeds WindowInput by hand, without any window, and reads the outcome from Input and Screen after
 * running frames. Each test makes its own TestLoop and feed, sets a size first, and then steps
 * through frames to watch presses, touches and keys change phase.
 */
#include "engine/App/WindowInput.h"

#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/UI/Screen.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// One frame of a window: its events, then the frame.
template <class F>
void Frame(WindowInput&, F&& events) {
  // Events go in before the frame runs, because Input applies them in that frame's Input phase.
  events();
  testing::RunFrames(1);
}

TEST(WindowInput, PointerIsInDrawablePixelsWithYUpAndResizesSetTheScreen) {
  testing::TestLoop loop;
  WindowInput feed;
  Frame(feed, [&] {
    feed.Resized({640, 360}, {1280, 720});  // a high-dpi window: two pixels per point
    feed.MouseMoved({10, 20});
  });
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  // Two pixels per point: x is 10 * 2 = 20 and y is 720 - 20 * 2 = 680.
  EXPECT_EQ(Input::mousePosition(), (Vector2{20, 680}));

  Frame(feed, [&] { feed.MouseMovedRelative({5, 5}); });  // a locked cursor moves by deltas
  // A delta of 5 points is 10 pixels, and y down in the window is y down on the screen: (20 + 10,
  // 680 - 10).
  EXPECT_EQ(Input::mousePosition(), (Vector2{30, 670}));
  EXPECT_EQ(Input::State().mouseDelta(), (Vector2{10, -10}));

  const uint64_t version = Screen::Version();
  Frame(feed, [&] { feed.Resized({640, 360}, {1280, 720}); });
  EXPECT_EQ(Screen::Version(), version) << "an unchanged size is no screen change";
}

TEST(WindowInput, LeftButtonIsFingerZeroThroughItsPhases) {
  testing::TestLoop loop;
  WindowInput feed;
  feed.Resized({100, 100}, {100, 100});
  Frame(feed, [&] {
    feed.MouseMoved({10, 90});
    feed.MouseButton(MouseButton::Left, true);
  });
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // The window's y of 90 is 10 up from the bottom of a 100 pixel window.
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, 10}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  Frame(feed, [] {});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Frame(feed, [&] { feed.MouseMoved({30, 90}); });
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{20, 0}));

  Frame(feed, [&] { feed.MouseButton(MouseButton::Left, false); });
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame(feed, [] {});
  // The ended touch shows for one frame and is gone in the next.
  EXPECT_EQ(Input::touchCount(), 0);

  // The right button is a mouse button only.
  Frame(feed, [&] { feed.MouseButton(MouseButton::Right, true); });
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(WindowInput, AClickWithinOneFrameStillBeginsBeforeItEnds) {
  testing::TestLoop loop;
  WindowInput feed;
  feed.Resized({100, 100}, {100, 100});
  Frame(feed, [&] {
    feed.MouseMoved({50, 50});
    for (int i = 0; i < 2; ++i) {  // a double click inside one frame
      feed.MouseButton(MouseButton::Left, true);
      feed.MouseButton(MouseButton::Left, false);
    }
  });
  std::vector<TouchPhase> seen;
  std::vector<int> taps;
  // Two clicks make four phases, which Input spreads over four frames, one each. The fifth pass
  // confirms that nothing follows them.
  for (int i = 0; i < 5; ++i) {
    if (Input::touchCount() == 1) {
      seen.push_back(Input::GetTouch(0).phase);
      taps.push_back(Input::GetTouch(0).tapCount);
    }
    Frame(feed, [] {});
  }
  EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended}));
  EXPECT_EQ(taps, (std::vector<int>{1, 1, 2, 2}));
}

TEST(WindowInput, KeysRepeatOnceAndReleaseAllLetsGoOfEverything) {
  testing::TestLoop loop;
  WindowInput feed;
  feed.Resized({100, 100}, {100, 100});
  Frame(feed, [&] {
    feed.KeyChanged(Key::W, true);
    feed.KeyChanged(Key::W, true);  // auto-repeat is not a new press
    feed.MouseButton(MouseButton::Left, true);
    feed.Text("あ");
  });
  EXPECT_TRUE(Input::GetKeyDown(Key::W));
  EXPECT_EQ(Input::inputString(), "あ");
  Frame(feed, [] {});
  EXPECT_TRUE(Input::GetKey(Key::W));
  EXPECT_FALSE(Input::GetKeyDown(Key::W));

  Frame(feed, [&] { feed.ReleaseAll(); });  // focus lost
  // The release comes from ReleaseAll alone; no key event was fed for it.
  EXPECT_TRUE(Input::GetKeyUp(Key::W));
  EXPECT_FALSE(Input::GetMouseButton(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST(WindowInput, ASecondFingerIsATouchOfItsOwnSoThatTwoFingersPinch) {
  testing::TestLoop loop;
  WindowInput feed;
  feed.Resized({200, 100}, {400, 200});
  // The first finger arrives as the mouse too (the window system's own mouse events).
  Frame(feed, [&] {
    // Finger 77 takes touch id 0, so FingerDown forwards nothing; the one touch counted below
    // comes from the mouse press.
    feed.FingerDown(77, {0.25f, 0.5f});
    feed.MouseMoved({50, 50});
    feed.MouseButton(MouseButton::Left, true);
  });
  ASSERT_EQ(Input::touchCount(), 1);
  Frame(feed, [&] { feed.FingerDown(78, {0.75f, 0.5f}); });
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  // 0.75 of 200 points is 150 points, or 300 pixels; 0.5 of 100 points is 50, giving y = 200 - 100
  // = 100.
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{300, 100}));
  Frame(feed, [&] {
    // This sends nothing for touch 0; the mouse move on the next line is what moves it.
    feed.FingerMoved(77, {0.2f, 0.5f});
    feed.MouseMoved({40, 50});
    feed.FingerMoved(78, {0.8f, 0.5f});
  });
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  // The touches are at x = 40 * 2 = 80 and x = 0.8 * 200 * 2 = 320, so they are 240 pixels apart.
  EXPECT_FLOAT_EQ((Input::GetTouch(0).position - Input::GetTouch(1).position).magnitude(), 240.f);

  // The mouse's finger lifts: the second keeps its id, and the next finger down is
  // the mouse's again (left to the mouse events), then a third is a touch of its own.
  Frame(feed, [&] {
    feed.FingerUp(77);
    feed.MouseButton(MouseButton::Left, false);
  });
  Frame(feed, [&] { feed.FingerDown(79, {0.5f, 0.5f}); });
  // Finger 79 took the freed id 0, and no mouse press was fed for it, so Input still has just
  // finger 78's touch.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  Frame(feed, [&] { feed.FingerDown(80, {0.5f, 0.2f}); });
  ASSERT_EQ(Input::touchCount(), 2);
  // Ids 0 and 1 are taken by fingers 79 and 78, so finger 80 gets 2.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  Frame(feed, [&] { feed.ReleaseAll(); });
  // Touches 1 and 2 are the ones ending here; finger 79 had no touch in Input to end.
  for (int i = 0; i < Input::touchCount(); ++i) EXPECT_EQ(Input::GetTouch(i).phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace engine

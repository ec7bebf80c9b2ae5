/*
 * Drives the input state through its scripting calls, runs frames and checks what the static
 * readers report. Since queued events only show after an Input phase, each test follows the same
 * rhythm of script, run, read. The cases cover touch phases and their deferral, multi-taps, key
 * and mouse edges, named axes and buttons, the gamepad, and the choice of primary pointer.
 */
#include "engine/Input/Input.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The loop must be declared before the reference, because members are built in that order and
// State() looks the service up in the current loop.
class InputTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop;
  InputState& in = Input::State();
};

TEST_F(InputTest, TouchGoesThroughItsPhasesWithDeltasAndIsGoneAfterEnding) {
  in.BeginTouch(3, {100, 200});
  EXPECT_EQ(Input::touchCount(), 0);  // nothing until the next Input phase
  engine::testing::RunFrames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

  engine::testing::RunFrames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  in.MoveTouch(3, {110, 150});
  engine::testing::RunFrames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // (110, 150) minus (100, 200); pressPosition keeps the starting point.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -50));
  EXPECT_EQ(Input::GetTouch(0).pressPosition, Vector2(100, 200));

  in.EndTouch(3);
  engine::testing::RunFrames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  engine::testing::RunFrames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), ArgumentOutOfRangeException);
}

TEST_F(InputTest, QuickSecondTapNearTheFirstCountsAsADoubleTap) {
  for (int i = 0; i < 2; ++i) {
    in.BeginTouch(0, {50, 50});
    engine::testing::RunFrames(1);
    // The first pass expects 1 and the second 2, which also requires that the frames between end
    // and begin take no more than half a second.
    EXPECT_EQ(Input::GetTouch(0).tapCount, i + 1);
    in.EndTouch(0);
    engine::testing::RunFrames(1);
  }
  // The position stays the same, so the pause alone, longer than 0.5 seconds, must reset the
  // count.
  engine::testing::AdvanceSeconds(1);
  in.BeginTouch(0, {50, 50});
  engine::testing::RunFrames(1);
  EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(InputTest, TouchesQueuedInOneBatchChangePhaseOnceAFrameInTheirOrder) {
  // Two quick taps of finger 0, one of finger 1 that moves, and a cancelled finger 2,
  // all queued before one frame.
  in.BeginTouch(0, {10, 10});
  in.BeginTouch(1, {200, 200});
  in.EndTouch(0);
  in.MoveTouch(1, {210, 190});
  in.BeginTouch(0, {12, 10});
  in.EndTouch(1);
  in.EndTouch(0);
  in.BeginTouch(2, {300, 300});
  in.CancelTouch(2);
  // The defaulted comparison covers all four fields, so whole frames can be compared at once.
  struct Seen {
    int finger;
    TouchPhase phase;
    Vector2 position;
    int taps;
    bool operator==(const Seen&) const = default;
  };
  std::vector<std::vector<Seen>> frames;
  for (int i = 0; i < 5; ++i) {
    engine::testing::RunFrames(1);
    auto& frame = frames.emplace_back();
    for (const auto& t : Input::touches()) frame.push_back({t.fingerId, t.phase, t.position, t.tapCount});
  }
  using P = TouchPhase;
  // In frame 0 the move of finger 1 is folded into its Began, while the first end of finger 0
  // waits and holds back its second tap. Frame 1 applies that end, but the new begin must wait for
  // the ended touch to go. Frame 2 shows it with a count of 2, being 2 pixels away, and frame 3
  // ends it.
  const std::vector<std::vector<Seen>> expected = {
      {{0, P::Began, {10, 10}, 1}, {1, P::Began, {210, 190}, 1}, {2, P::Began, {300, 300}, 1}},
      {{0, P::Ended, {10, 10}, 1}, {1, P::Ended, {210, 190}, 1}, {2, P::Canceled, {300, 300}, 1}},
      {{0, P::Began, {12, 10}, 2}},
      {{0, P::Ended, {12, 10}, 2}},
      {},
  };
  ASSERT_EQ(frames.size(), expected.size());
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_TRUE(frames[i] == expected[i]) << "frame " << i;
}

TEST_F(InputTest, KeysAreDownForOneFrameHeldUntilReleasedAndEscapeIsTheBackKey) {
  in.PressKey(Key::Escape);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::BackKeyDown());
  // Cancel has no scripted button here; its state comes from the Escape key.
  EXPECT_TRUE(Input::GetButtonDown("Cancel"));
  engine::testing::RunFrames(1);
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  in.ReleaseKey(Key::Escape);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::Escape));

  in.TapKey(Key::Return);  // down and up in one frame
  engine::testing::RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Return));
  EXPECT_TRUE(Input::GetKeyUp(Key::Return));
  EXPECT_TRUE(Input::GetButtonDown("Submit"));
}

TEST_F(InputTest, MouseAxesGamepadAndTypedText) {
  in.SetMousePosition({10, 10});
  in.PressMouseButton(MouseButton::Left);
  in.ScrollMouse({0, -2});
  in.PressKey(Key::RightArrow);
  in.SetAxis("Throttle", 0.25f);
  in.TypeText("あa");
  in.ConnectGamepad("pad");
  in.PressGamepadButton(GamepadButton::DpadUp);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(10, 10));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -2);
  // Right arrow 1, left side 0 and a centred stick add up to 1.
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 0.25f);
  EXPECT_EQ(Input::inputString(), "あa");
  EXPECT_TRUE(Input::gamepad().connected);
  // Up is held and down is not, so y is 1 - 0.
  EXPECT_EQ(Input::gamepad().dpad, Vector2(0, 1));
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_THROW(Input::GetAxis("NoSuchAxis"), ArgumentException);
  // The same unknown name that throws from GetAxis gives an empty optional here.
  EXPECT_FALSE(Input::TryGetAxis("NoSuchAxis"));
  EXPECT_EQ(Input::TryGetAxis("Throttle"), 0.25f);

  engine::testing::RunFrames(1);  // one-frame values clear
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
  // Clearing the frame's edges must leave the button held, as no release was queued.
  EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, PrimaryPointerIsTheFirstTouchWhileAnyElseTheLeftMouseButton) {
  in.SetMousePosition({5, 6});
  in.PressMouseButton(MouseButton::Left);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(Input::primaryPointer().button.down);
  EXPECT_EQ(Input::primaryPointer().position, Vector2(5, 6));

  // A finger takes over from the mouse, through its phases.
  in.BeginTouch(3, {100, 200});
  // The second finger must not affect the pointer while finger 3 is at the front of the list.
  in.BeginTouch(4, {300, 200});
  engine::testing::RunFrames(1);
  Pointer p = Input::primaryPointer();
  EXPECT_TRUE(p.button.down && p.button.held);
  EXPECT_EQ(p.position, Vector2(100, 200));
  in.MoveTouch(3, {110, 200});
  engine::testing::RunFrames(1);
  p = Input::primaryPointer();
  EXPECT_TRUE(p.button.held);
  EXPECT_FALSE(p.button.down);
  EXPECT_EQ(p.position, Vector2(110, 200));
  in.EndTouch(3);
  engine::testing::RunFrames(1);
  p = Input::primaryPointer();
  EXPECT_TRUE(p.button.up);
  // The mouse button is still held at this point, so this also shows that the ended touch, not the
  // mouse, is being read.
  EXPECT_FALSE(p.button.held);

  // Once every finger is gone the mouse is the pointer again.
  in.EndTouch(4);
  // The first frame shows finger 4 as Ended and the second removes it, which leaves the touch list
  // empty.
  engine::testing::RunFrames(2);
  // The button has been held since the start of the test, so this release yields an up.
  in.ReleaseMouseButton(MouseButton::Left);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(Input::primaryPointer().button.up);
  EXPECT_EQ(Input::primaryPointer().position, Vector2(5, 6));
}

}  // namespace

#pragma once
// WindowInput: turns what a desktop window reports (pointer in window points with y
// down, buttons, wheel, keys, typed text, size changes) into the engine's Input and
// Screen, the way a phone's screen would report them. The SDL window feeds it; it
// has no SDL in it, so its rules are tested headless.
//
//   engine::WindowInput feed;
//   feed.Resized({1280, 720}, {2560, 1440});     // window points, drawable pixels
//   feed.MouseMoved({10, 20});                   // → Input position (20, 1400)
//   feed.MouseButton(engine::MouseButton::Left, true);   // also finger 0 begins
//   feed.EndFrame();                             // once per frame, after the events
//
// Rules: positions are drawable pixels with y up from the bottom (the engine's
// convention), so that a canvas laid out on Screen's size lines up with the pointer.
// The left button is also a touch with finger id 0 (Began, then Moved/Stationary
// while held, Ended on release); a press and release within one frame still shows
// Began in that frame and Ended in the next, so a quick click is a tap (finger 0
// changes at most once a frame). Main thread only; events take effect at the next
// Input phase, as with Input's own scripting.

#include "engine/Input/Input.h"
#include "engine/Math/Vector2.h"

#include <deque>
#include <string_view>

namespace engine {

class WindowInput {
 public:
  // The window's size in points and its drawable size in pixels (high-dpi screens
  // have more pixels than points). Sets Screen's size to the drawable size.
  void Resized(Vector2 windowPoints, Vector2 drawablePixels);
  // Position in window points, y down from the top.
  void MouseMoved(Vector2 windowPoint);
  // Motion while the cursor is locked: the pointer moves by the delta, unclamped.
  void MouseMovedRelative(Vector2 deltaPoints);
  void MouseButton(engine::MouseButton button, bool down);
  // Wheel steps, y up (away from the user) positive.
  void Wheel(Vector2 steps);
  void KeyChanged(Key key, bool down);
  void Text(std::string_view utf8) { Input::State().TypeText(utf8); }
  void Composition(std::string_view utf8) { Input::State().SetCompositionString(utf8); }
  // The pointer left the window or the window lost focus: buttons and the touch end.
  void ReleaseAll();
  // After the frame's events: hands finger 0's next change and its motion to Input.
  void EndFrame();

  Vector2 pointerPixels() const { return pointer_; }

 private:
  Vector2 ToPixels(Vector2 windowPoint) const;
  Vector2 scale_{1.f, 1.f};
  float height_ = 1.f;  // drawable pixels
  Vector2 pointer_;
  // Finger 0's begins and ends not yet handed to Input: one a frame, so that no
  // phase of a quick click is lost.
  struct TouchChange {
    bool begin;
    Vector2 at;
  };
  std::deque<TouchChange> touchChanges_;
  bool touchDown_ = false;  // as Input sees it after the last hand-over
  bool moved_ = false;
  bool keysHeld_[static_cast<size_t>(Key::Count)] = {};
  bool buttonsHeld_[3] = {};
};

}  // namespace engine

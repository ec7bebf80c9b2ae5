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
//
// Rules: positions are drawable pixels with y up from the bottom (the engine's
// convention), so that a canvas laid out on Screen's size lines up with the pointer.
// The left button is also a touch with finger id 0 (Began, then Moved/Stationary
// while held, Ended on release); Input shows a press and release within one frame
// as Began in that frame and Ended in the next, so a quick click is a tap. Main
// thread only; events take effect at the next Input phase, as with Input's own
// scripting.

#include "engine/Input/Input.h"
#include "engine/Math/Vector2.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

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
  // Fingers of a touch screen, at shares of the window (0..1, y down). The window
  // system reports one finger as the mouse as well (the first to come down while
  // none is): that finger is the mouse's touch 0 and is left to the mouse events;
  // every other finger is a touch of its own (the lowest free id from 1), so that
  // two fingers pinch.
  void FingerDown(int64_t id, Vector2 windowShare);
  void FingerMoved(int64_t id, Vector2 windowShare);
  void FingerUp(int64_t id);
  // The pointer left the window or the window lost focus: buttons and the touches end.
  void ReleaseAll();

  Vector2 pointerPixels() const { return pointer_; }

 private:
  Vector2 ToPixels(Vector2 windowPoint) const;
  // Hands the pointer to Input: the mouse position, and finger 0's while the left button is down.
  void PointerMoved();
  Vector2 FingerPixels(Vector2 windowShare) const;
  Vector2 scale_{1.f, 1.f};
  Vector2 windowPoints_{1.f, 1.f};
  // The fingers down, by the window system's id, with their touch id (0: the mouse's).
  std::vector<std::pair<int64_t, int>> fingers_;
  float height_ = 1.f;  // drawable pixels
  Vector2 pointer_;
  bool keysHeld_[static_cast<size_t>(Key::Count)] = {};
  bool buttonsHeld_[3] = {};
};

}  // namespace engine

/*
 * Converts window events to the engine's pixel space and forwards them to Input::State(). Resized
 * sets the scale and height that ToPixels uses, so a size has to arrive before positions mean
 * anything. Held-state arrays filter out repeated presses and releases, and the finger list maps
 * system ids to touch ids.
 */
#include "engine/App/WindowInput.h"

#include "engine/UI/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

void WindowInput::Resized(Vector2 windowPoints, Vector2 drawablePixels) {
  // Sizes below 1 are raised to 1, so a window reported as 0 by 0 gives scale 1 instead of a
  // division by zero, and Screen gets at least 1 by 1.
  const float w = std::max(1.f, drawablePixels.x);
  const float h = std::max(1.f, drawablePixels.y);
  scale_ = {w / std::max(1.f, windowPoints.x), h / std::max(1.f, windowPoints.y)};
  windowPoints_ = {std::max(1.f, windowPoints.x), std::max(1.f, windowPoints.y)};
  height_ = h;
  const int iw = static_cast<int>(std::lround(w));
  const int ih = static_cast<int>(std::lround(h));
  if (Screen::width() != iw || Screen::height() != ih) Screen::SetSize(iw, ih);
}

// With 640x360 points on 1280x720 pixels, (10, 20) becomes (10 * 2, 720 - 20 * 2) = (20, 680).
Vector2 WindowInput::ToPixels(Vector2 p) const { return {p.x * scale_.x, height_ - p.y * scale_.y}; }

void WindowInput::MouseMoved(Vector2 windowPoint) {
  pointer_ = ToPixels(windowPoint);
  PointerMoved();
}

void WindowInput::MouseMovedRelative(Vector2 delta) {
  pointer_ += Vector2{delta.x * scale_.x, -delta.y * scale_.y};
  PointerMoved();
}

void WindowInput::PointerMoved() {
  Input::State().SetMousePosition(pointer_);
  if (buttonsHeld_[static_cast<size_t>(engine::MouseButton::Left)]) Input::State().MoveTouch(0, pointer_);
}

void WindowInput::MouseButton(engine::MouseButton button, bool down) {
  const auto index = static_cast<size_t>(button);
  // Buttons past the array and unchanged states stop here; ReleaseAll relies on that when it
  // releases buttons that may not be held.
  if (index >= 3 || buttonsHeld_[index] == down) return;
  buttonsHeld_[index] = down;
  if (down) {
    Input::State().PressMouseButton(button);
  } else {
    Input::State().ReleaseMouseButton(button);
  }
  if (button != engine::MouseButton::Left) return;
  if (down) {
    // The touch begins at the last known pointer, so a move to the click position must be fed
    // before the press.
    Input::State().BeginTouch(0, pointer_);
  } else {
    Input::State().EndTouch(0);
  }
}

void WindowInput::Wheel(Vector2 steps) { Input::State().ScrollMouse(steps); }

void WindowInput::KeyChanged(Key key, bool down) {
  const auto index = static_cast<size_t>(key);
  if (key == Key::None || index >= static_cast<size_t>(Key::Count) || keysHeld_[index] == down) return;
  keysHeld_[index] = down;
  if (down) {
    Input::State().PressKey(key);
  } else {
    Input::State().ReleaseKey(key);
  }
}

Vector2 WindowInput::FingerPixels(Vector2 share) const {
  return ToPixels({share.x * windowPoints_.x, share.y * windowPoints_.y});
}

void WindowInput::FingerDown(int64_t id, Vector2 windowShare) {
  if (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.first == id; })) return;
  // The lowest free id: 0 when no finger is the mouse's (the window system makes a
  // finger the mouse whenever none is), else 1, 2, ….
  int touch = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [touch](const auto& f) { return f.second == touch; })) ++touch;
  // Touch 0 is recorded although it is not forwarded: it keeps the id taken, so the next finger
  // gets 1.
  fingers_.emplace_back(id, touch);
  if (touch > 0) Input::State().BeginTouch(touch, FingerPixels(windowShare));
}

void WindowInput::FingerMoved(int64_t id, Vector2 windowShare) {
  for (const auto& [finger, touch] : fingers_) {
    if (finger == id && touch > 0) Input::State().MoveTouch(touch, FingerPixels(windowShare));
  }
}

void WindowInput::FingerUp(int64_t id) {
  const auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.first == id; });
  if (it == fingers_.end()) return;
  if (it->second > 0) Input::State().EndTouch(it->second);
  fingers_.erase(it);
}

void WindowInput::ReleaseAll() {
  while (!fingers_.empty()) FingerUp(fingers_.back().first);
  // Going through KeyChanged clears the held flags as well, so a late release from the window is
  // dropped as a repeat.
  for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k) {
    if (keysHeld_[k]) KeyChanged(static_cast<Key>(k), false);
  }
  for (int b = 2; b >= 0; --b) MouseButton(static_cast<engine::MouseButton>(b), false);
}

}  // namespace engine

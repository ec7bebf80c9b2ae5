#include "engine/App/WindowInput.h"

#include "engine/UI/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

void WindowInput::Resized(Vector2 windowPoints, Vector2 drawablePixels) {
  const float w = std::max(1.f, drawablePixels.x);
  const float h = std::max(1.f, drawablePixels.y);
  scale_ = {w / std::max(1.f, windowPoints.x), h / std::max(1.f, windowPoints.y)};
  height_ = h;
  const int iw = static_cast<int>(std::lround(w));
  const int ih = static_cast<int>(std::lround(h));
  if (Screen::width() != iw || Screen::height() != ih) Screen::SetSize(iw, ih);
}

Vector2 WindowInput::ToPixels(Vector2 p) const { return {p.x * scale_.x, height_ - p.y * scale_.y}; }

void WindowInput::MouseMoved(Vector2 windowPoint) {
  pointer_ = ToPixels(windowPoint);
  Input::State().SetMousePosition(pointer_);
  moved_ = true;
}

void WindowInput::MouseMovedRelative(Vector2 delta) {
  pointer_ += Vector2{delta.x * scale_.x, -delta.y * scale_.y};
  Input::State().SetMousePosition(pointer_);
  moved_ = true;
}

void WindowInput::MouseButton(engine::MouseButton button, bool down) {
  const auto index = static_cast<size_t>(button);
  if (index >= 3 || buttonsHeld_[index] == down) return;
  buttonsHeld_[index] = down;
  if (down) {
    Input::State().PressMouseButton(button);
  } else {
    Input::State().ReleaseMouseButton(button);
  }
  if (button == engine::MouseButton::Left) touchChanges_.push_back({down, pointer_});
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

void WindowInput::ReleaseAll() {
  for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k) {
    if (keysHeld_[k]) KeyChanged(static_cast<Key>(k), false);
  }
  for (int b = 2; b >= 0; --b) MouseButton(static_cast<engine::MouseButton>(b), false);
}

void WindowInput::EndFrame() {
  auto& in = Input::State();
  // Motion first: it belongs to the touch that is down now, before it ends.
  if (moved_ && touchDown_) in.MoveTouch(0, pointer_);
  moved_ = false;
  if (touchChanges_.empty()) return;
  const TouchChange change = touchChanges_.front();
  touchChanges_.pop_front();
  if (change.begin) {
    in.BeginTouch(0, change.at);
    // Where the pointer went after the press, in the same frame.
    if (change.at != pointer_ && (touchChanges_.empty() || touchChanges_.front().begin)) in.MoveTouch(0, pointer_);
  } else {
    in.EndTouch(0);
  }
  touchDown_ = change.begin;
}

}  // namespace engine

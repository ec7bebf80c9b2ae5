#pragma once
// Display: the size in pixels of the surface cameras draw to when they have no
// target texture, one per frame loop (1920 × 1080 until a window or a test sets it).
//
//   engine::Display::Current().SetSize(1080, 2400);
//   float aspect = engine::Display::Current().aspect();
//
// Main thread only.

#include "engine/Core/FrameLoop.h"

namespace engine {

class Display {
 public:
  explicit Display(FrameLoop&) {}
  static Display& Current() { return FrameLoop::Current().Service<Display>(); }
  int width() const { return width_; }
  int height() const { return height_; }
  float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
  void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }

 private:
  int width_ = 1920;
  int height_ = 1080;
};

}  // namespace engine
